// What a chart shows: the comet, the site and one entry per night, as plain
// numbers.  Whoever draws a chart fills this from its own records; the
// drawing code knows nothing else.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace chart {

struct ChartNight {
    std::string isoDate;  // YYYY-MM-DD, the report's date of the row
    // The comet's altitude in degrees at the four twilight moments, absent
    // when the Sun does not reach that depth on the date.
    std::optional<double> eveningNauticalAltDeg;       // NA-T
    std::optional<double> eveningAstronomicalAltDeg;   // TWIL
    std::optional<double> morningAstronomicalAltDeg;   // DAWN
    std::optional<double> morningNauticalAltDeg;       // NA-D
    bool moonUpInDarkWindow = false;  // the Moon above the horizon between TWIL and DAWN
    double moonPhasePercent = 0.0;    // illuminated part of the disc, 0..100
    std::optional<double> magnitude;  // predicted total magnitude
    double elongationDeg = 0.0;       // angle Sun-Earth-comet; NaN on a day without a position
    double raHours = 0.0;             // at the output equinox, 0..24
    double decDeg = 0.0;              // at the output equinox
    std::optional<std::string> constellation;  // IAU three-letter abbreviation
};

struct ChartData {
    std::string cometName;
    std::string siteName;
    double latitudeDeg = 0.0;   // north positive
    double longitudeEastDeg = 0.0;  // east positive
    std::string zoneName;       // e.g. "Europe/Paris" or "UT-5"
    double equinox = 2000.0;    // of the RA and Dec
    std::vector<ChartNight> nights;  // consecutive dates, first night first
    // The Earth's crossings of the comet's orbital plane, in date order, as
    // "1997-01-02T18:49Z"; none when they are not known.
    std::vector<std::string> planeCrossings;
};

}  // namespace chart
