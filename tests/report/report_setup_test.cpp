// The header lines and the daily set-up, computed from a run request.
#include "report/report_setup.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace report {
namespace {

// The example site and comet.
RunRequest exampleRequest() {
    RunRequest r;
    r.site.locationName = "Hilltop";
    r.site.longitudeWestDeg = float(73 + 34 / 60.0 + 5 / 3600.0);
    r.site.latitudeDeg = 45.5f;
    r.site.lonDeg = 73, r.site.lonMin = 34, r.site.lonSec = 5;
    r.site.latDeg = 45, r.site.latMin = 30, r.site.latSec = 0;
    r.site.zoneNumber = 1;
    auto& e = r.elements;
    e.cometName = "Example";
    e.elementEquinox = 2000;
    e.periYear = 1992, e.periMonth = 4, e.periDay = 1.25;
    e.periDistance = 0.5, e.eccentricity = 0.75;
    e.periArgument = 90, e.ascNode = 180, e.inclination = 60;
    r.outputEquinox = 2000;
    return r;
}

TEST(Header, ExampleLayoutColumnByColumn) {
    const HeaderLines lines = headerLines(exampleRequest());
    // The node at 180 degrees of 2000.0 lies 0.11 degree back at the
    // perihelion's 1992.25: the Sun reaches it 0.11 day before the published
    // equinox of 1992 September 22 18:43 UT (22.78), that is on 22.67, and
    // the point opposite 0.11 day before March 20 08:48 UT (20.37), on 20.26.
    const std::string expected[12] = {
        std::string("   ") + BANNER,
        "",
        "   Comet Example    Perihelion date: 1992  4  1.25000",
        "   Perihelion distance:  0.5000000           Eccentricity: 0.7500000",
        "   Perihelion argument:  90.00000            Inclination :  60.00000",
        "   Long. of asc. node : 180.00000     Equinox of elements:  2000.000",
        "                                      Equinox of coordin.:  2000.000",
        "   Orbital plane crossings:    1992  9 22.665 UT      ( 15h 57m UT )",
        "                               1992  3 20.257 UT      (  6h  9m UT )",
        "",
        "   Hilltop   Longitude: W  73d34m 5s   Latitude: N 45d30m 0s",
        "",
    };
    for (int i = 0; i < 12; ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    // Lines 4 to 7: the second label ends in column 59, its value fills 60 to 68.
    for (int i = 3; i <= 6; ++i) {
        EXPECT_EQ(lines[i].size(), 68u) << "line " << i + 1;
        EXPECT_EQ(lines[i].substr(57, 2), ": ") << "line " << i + 1;
    }
    // Lines 8 and 9: the crossing picture fills columns 29 to 68.
    EXPECT_EQ(lines[7].substr(0, 28), "   Orbital plane crossings: ");
    EXPECT_EQ(lines[8].substr(0, 28), std::string(28, ' '));
    EXPECT_EQ(lines[7].size(), 68u);
    EXPECT_EQ(lines[8].size(), 68u);
}

TEST(Header, SiteLineHemispheresAndNameCut) {
    RunRequest r = exampleRequest();
    r.site.locationName = "Observatory of the Hills";  // 24 characters
    r.site.longitudeWestDeg = -2.35f;
    r.site.lonDeg = -2, r.site.lonMin = 20, r.site.lonSec = 59;
    r.site.latitudeDeg = -33.75f;
    r.site.latDeg = -33, r.site.latMin = 45, r.site.latSec = 0;
    r.elements.cometName = "A comet name much longer than twenty-one characters";
    const HeaderLines lines = headerLines(r);
    EXPECT_EQ(lines[10], "   Observatory of the Hi   Longitude: E   2d20m59s   Latitude: S 33d45m 0s");
    EXPECT_EQ(lines[2].rfind("   Comet A comet name much longer than twenty-one characters    ", 0), 0u);
}

// The header shows the angles as given; the daily computation gets them
// referred to 1950.0, and elements already at 1950.0 go through untouched.
TEST(DailySetup, ElementsReferredTo1950OnlyFromAnotherEquinox) {
    RunRequest r = exampleRequest();
    r.elements.elementEquinox = 1950;
    EXPECT_EQ(dailySetupOf(r).elements.ascNode, 180.0);
    EXPECT_EQ(dailySetupOf(r).elements.inclination, 60.0);

    r.elements.elementEquinox = 2000;
    const daily::DailySetup setup = dailySetupOf(r);
    // Fifty years of precession move a node near the equinox by about 0.7
    // degrees (50 x 50.3"): the reduced node is 179.3, the angles of the
    // request itself are left as they are.
    EXPECT_NEAR(setup.elements.ascNode, 180.0 - 0.7, 0.1);
    EXPECT_EQ(r.elements.ascNode, 180.0);
    EXPECT_NE(headerLines(r)[5].find("180.00000"), std::string::npos);
}

// Radians and noon offset from the site; hand values: 73.5 W is 1.2828170 rad
// and 73.5/360 + 0.5 = 0.7041667 of a day, zone 1 has its meridian at 75 W.
TEST(DailySetup, SiteInTheDailyUnitsAndTheZonesMeridian) {
    const struct {
        float longitude, latitude, zone;
        double meridianDeg, noon;
    } cases[] = {
        {73.5f, 45.5f, 1, 75, 0.7041667},
        {-2.35f, 48.85f, -5, -15, 0.4934722},  // UT+1: meridian 15 E
        {157.8f, 21.3f, 6, 150, 0.9383333},    // Hawaii, guessed 7 but set to 6
        {-151.5f, -33.25f, -14, -150, 0.0791667},
        {0.0f, 51.5f, -4, 0, 0.5},
    };
    constexpr double DEG = 3.14159265358979323846 / 180;
    for (const auto& c : cases) {
        RunRequest r = exampleRequest();
        r.site.longitudeWestDeg = c.longitude;
        r.site.latitudeDeg = c.latitude;
        r.site.zoneNumber = c.zone;
        r.firstDay = {1992, 1, 15};  // standard time
        const daily::DailySetup setup = dailySetupOf(r);
        EXPECT_NEAR(setup.zone.on(r.firstDay).meridianRad, c.meridianDeg * DEG, 1e-6) << c.longitude;
        EXPECT_NEAR(setup.site.longitudeWestRad, c.longitude * DEG, 1e-6) << c.longitude;
        EXPECT_NEAR(setup.site.latitudeRad, c.latitude * DEG, 1e-6) << c.longitude;
        EXPECT_NEAR(setup.site.noonOffset, c.noon, 1e-6) << c.longitude;
        EXPECT_EQ(setup.site.longitudeWestDeg, c.longitude);
    }
}

// Days between two dates of the proleptic Gregorian calendar.
int dayNumber(int year, int month, int day) {
    // Days from civil, after the usual era arithmetic.
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yoe = year - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

int dayNumber(const orbit::CrossingDate& c) {
    return dayNumber(int(c.date.year), int(c.date.month), int(std::floor(c.date.day)));
}

// Real comets: the Earth crosses the orbital plane when the Sun's longitude
// equals the node or the node + 180.  The expected dates come from the Sun's
// longitude in the almanac (for example 330 degrees about Feb 19, 150 about
// Aug 23, about one degree a day); two days allow for the node's precession
// to the date and the spread of the almanac dates over the years.
TEST(Crossings, RealCometsCrossTheirPlaneWithinHalfAYear) {
    const struct {
        const char* name;
        float equinox;
        float year, month;
        double day, node, inclination, periArgument;
        int near[3];  // crossing expected after the reference date
        int far[3];   // the one on the other side
    } cases[] = {
        {"2P/Encke 1990", 2000, 1990, 10, 28.54502, 334.75006, 11.94524, 186.23352,
         {1991, 2, 24}, {1990, 8, 28}},
        {"1P/Halley 1986", 1950, 1986, 2, 9.43867, 58.14397, 162.23932, 111.84658,
         {1986, 5, 19}, {1985, 11, 20}},
        {"C/1995 O1 Hale-Bopp", 2000, 1997, 4, 1.1373, 282.4707, 89.43, 130.5887,
         {1997, 1, 3}, {1997, 7, 4}},
    };
    for (const auto& c : cases) {
        orbit::CometElements e;
        e.cometName = c.name;
        e.elementEquinox = c.equinox;
        e.periYear = c.year, e.periMonth = c.month, e.periDay = c.day;
        e.periDistance = 0.5, e.eccentricity = 0.9;
        e.ascNode = c.node, e.inclination = c.inclination, e.periArgument = c.periArgument;
        const orbit::CrossingDates crossings = crossingsOf(e);
        const int peri = dayNumber(int(c.year), int(c.month), int(c.day));
        const int first = dayNumber(crossings.firstCrossing);
        const int second = dayNumber(crossings.secondCrossing);
        EXPECT_LE(std::abs(first - dayNumber(c.near[0], c.near[1], c.near[2])), 2) << c.name;
        EXPECT_LE(std::abs(second - dayNumber(c.far[0], c.far[1], c.far[2])), 2) << c.name;
        EXPECT_LE(std::abs(first - peri), 183) << c.name;
        EXPECT_LE(std::abs(second - peri), 183) << c.name;
    }
}

}  // namespace
}  // namespace report
