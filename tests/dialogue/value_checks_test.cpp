#include "dialogue/value_checks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Encke 1990 (MPC): an element set every check accepts; each case spoils
// one value at or beyond a limit.
orbit::CometElements encke() {
    orbit::CometElements e;
    e.cometName = "2P/Encke";
    e.elementEquinox = 2000.0f;
    e.periYear = 1990;
    e.periMonth = 10;
    e.periDay = 28.54502;
    e.periDistance = 0.3308859;
    e.eccentricity = 0.8502196;
    e.periArgument = 186.23352;
    e.ascNode = 334.75006;
    e.inclination = 11.94524;
    return e;
}

TEST(ElementValues, LimitsOfWhatAnOrbitCanMean) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        std::function<void(orbit::CometElements&)> change;
        bool usable;
    } cases[] = {
        {"as published", [](auto&) {}, true},
        {"year -9999", [](auto& e) { e.periYear = -9999; }, true},
        {"year 10000", [](auto& e) { e.periYear = 10000; }, false},
        {"month 1", [](auto& e) { e.periMonth = 1; }, true},
        {"month 12", [](auto& e) { e.periMonth = 12; }, true},
        {"month 0", [](auto& e) { e.periMonth = 0; }, false},
        {"month 13", [](auto& e) { e.periMonth = 13; }, false},
        {"day 0", [](auto& e) { e.periDay = 0; }, true},
        {"day 32", [](auto& e) { e.periDay = 32; }, true},
        {"day 1e300", [](auto& e) { e.periDay = 1e300; }, false},
        {"day -0.5", [](auto& e) { e.periDay = -0.5; }, false},
        {"q 0", [](auto& e) { e.periDistance = 0; }, false},
        {"q 150", [](auto& e) { e.periDistance = 150; }, true},
        {"e 0", [](auto& e) { e.eccentricity = 0; }, true},
        {"e 10 (hyperbola)", [](auto& e) { e.eccentricity = 10; }, true},
        {"e -0.1", [](auto& e) { e.eccentricity = -0.1; }, false},
        {"argument -100", [](auto& e) { e.periArgument = -100; }, true},
        {"node NaN", [=](auto& e) { e.ascNode = std::nan(""); }, false},
        {"inclination infinite", [=](auto& e) { e.inclination = inf; }, false},
        {"equinox infinite", [=](auto& e) { e.elementEquinox = float(inf); }, false},
    };
    for (const auto& c : cases) {
        orbit::CometElements e = encke();
        c.change(e);
        EXPECT_EQ(!dialogue::elementValueProblem(e).has_value(), c.usable) << c.what;
    }
}

TEST(SiteValues, OnTheGlobe) {
    const struct {
        float longitude, latitude, zone;
        bool usable;
    } cases[] = {
        {73.5f, 45.5f, 1, true},      {180, -90, 1, true},   {-180, 90, -5, true},
        {180.5f, 0, 1, false},        {0, -90.5f, 1, false}, {0, 0, INFINITY, false},
        {NAN, 0, 1, false},
    };
    for (const auto& c : cases) {
        site::ObserverSite site;
        site.longitude = c.longitude;
        site.latitude = c.latitude;
        site.zoneNumber = c.zone;
        EXPECT_EQ(!dialogue::siteValueProblem(site).has_value(), c.usable)
            << c.longitude << " " << c.latitude << " " << c.zone;
    }
}

TEST(DayCount, AMillionAtMost) {
    EXPECT_FALSE(dialogue::dayCountProblem(1000000.0f).has_value());
    EXPECT_FALSE(dialogue::dayCountProblem(0.0f).has_value());
    EXPECT_EQ(dialogue::dayCountProblem(1000001.0f), "more than 1,000,000 days");
    EXPECT_TRUE(dialogue::dayCountProblem(9007199254740992.0f).has_value());
    EXPECT_TRUE(dialogue::dayCountProblem(INFINITY).has_value());
}

}  // namespace
