// The daily computation: one day record after another, from the first day.
#pragma once

#include <array>
#include <optional>

#include "civil/date.hpp"
#include "civil/zone_clock.hpp"
#include "daily/day_record.hpp"
#include "daily/twilight_comet.hpp"
#include "orbit/comet_elements.hpp"

namespace daily {

// The site as the daily computation reads it.
struct SiteFrame {
    float latitudeDeg = 0;   // north positive
    float longitudeWestDeg = 0;  // west positive
    float latitudeRad = 0;   // the same, radians at 32 bits
    float longitudeWestRad = 0;
    float noonOffset = 0;    // days from 0h UT to the site's local mean noon: longitudeWestRad / 2pi + 0.5
};
SiteFrame siteFrameOf(float latitudeDeg, float longitudeWestDeg);

// Everything the days are computed from.
struct DailySetup {
    orbit::CometElements elements;  // angles referred to the equinox 1950.0
    SiteFrame site;
    civil::ZoneClock zone;
    float outputEquinox = 2000;     // year of the RA and DEC columns
    civil::Date firstDay;           // a whole 32-bit day
    float dayCount = 1;             // days; at least one day is always given
};

// Fills the record of one date: calendar, zone, Sun, twilight and comet,
// Moon.  Steps that fail leave the previous values and raise the trap.
void computeDay(const DailySetup& setup, const CometSources& sources, const civil::Date& date, DayWork& work,
                DailyTrap& trap);

// The days of a report, driven by the caller:
//     DaySeries days(setup);
//     while (auto record = days.next()) ...
class DaySeries {
public:
    explicit DaySeries(DailySetup setup);
    DaySeries(DailySetup setup, CometSources sources);  // stand-ins for the comet and the sky

    // The next day's record; empty after the last day.
    std::optional<DayRecord> next();

private:
    DailySetup setup_;
    CometSources sources_;
    civil::Date date_;
    // Counted in 64 bits: a 32-bit count stops going down above 2^24.
    double remaining_ = 0;
    bool finished_ = false;
    float errorFlag_ = 0;  // a failed step of the current day; nextDay may raise it for the next one
    DayWork work_;  // lives for the whole report: failed steps keep yesterday's values
};

}  // namespace daily
