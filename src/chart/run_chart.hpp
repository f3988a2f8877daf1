// A run's nights as a chart shows them: the same day records the report
// prints, with the comet's brightness, elongation and constellation of each
// date and whether the Moon spoils the dark part of the night.
#pragma once

#include "chart/chart_data.hpp"
#include "civil/zone_clock.hpp"
#include "daily/day_series.hpp"
#include "precise/day_series.hpp"

#include <string>

namespace chart {

// Every day of the set-up, first day first, for the site of that name.  The altitudes are the
// report's DAWN, NA-D, NA-T and TWIL (absent where the report shows no
// time); RA and Dec the report's place at 0h UT at the output equinox,
// unrounded; magnitude, elongation and constellation from the same place.
ChartData chartDataOf(const daily::DailySetup& setup, const std::string& siteName);

// The same under the precise method: its day records and aspects, and its
// Moon above the horizon (upper limb, refracted) in the night's dark window.
ChartData chartDataOf(precise::DaySetup setup, const std::string& siteName);

// The minutes between the Moon's altitude samples across the dark window.
inline constexpr double MOON_SAMPLE_MINUTES = 10.0;

// The Sun's altitude below which a night is dark: the astronomical
// twilight of the report's TWIL and DAWN columns.
inline constexpr double DARK_SUN_ALTITUDE_DEG = -18.0;

// Whether the program's Moon stands above the horizon (its centre above 0
// degrees, as seen from the Earth's centre) at some moment of the dark
// window of the night that begins on the evening of `evening`: the
// survey's dark window (survey::darkWindow), from the evening's TWIL to the
// next morning's DAWN before they are rounded to the minute, the whole
// night in a polar night.  Sampled every MOON_SAMPLE_MINUTES from the one
// end to the other, both included.  False when the Sun does not go that
// low: such a night has no dark window.
bool moonUpInDarkWindow(const daily::SiteFrame& site, const civil::Date& evening);

// How the chart's title names the site's clock: the zone's name
// ("Europe/Paris") or the offset of its standard time ("UT-5", with the
// North American daylight saving where the site keeps it).
std::string zoneNameOf(const civil::ZoneClock& zone);

}  // namespace chart
