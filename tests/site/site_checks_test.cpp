#include "site/site_checks.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SiteValues, OnTheGlobe) {
    const struct {
        float longitude, latitude, zone;
        bool usable;
    } cases[] = {
        {73.5f, 45.5f, 1, true},      {180, -90, 1, true},   {-180, 90, -5, true},
        {180.5f, 0, 1, false},        {0, -90.5f, 1, false}, {0, 0, INFINITY, false},
        {NAN, 0, 1, false},
        // Zone numbers of the clocks in use: UT-12 (8) to UT+14 (-18).
        {0, 0, 8, true},              {0, 0, -18, true},     {0, 0, 46, false},
        {0, 0, -18.5f, false},
    };
    for (const auto& c : cases) {
        site::ObserverSite site;
        site.longitudeWestDeg = c.longitude;
        site.latitudeDeg = c.latitude;
        site.zoneNumber = c.zone;
        EXPECT_EQ(!site::siteValueProblem(site).has_value(), c.usable)
            << c.longitude << " " << c.latitude << " " << c.zone;
    }
}

TEST(TypedAngles, DegreesMinutesAndSecondsOnTheGlobe) {
    const struct {
        double limit;
        float deg, min, sec, angle;
        const char* reason;
    } cases[] = {
        {180, 73, 34, 5, 73.568f, nullptr},
        {180, 180, 0, 0, 180, nullptr},
        {90, 90, 0, 0, -90, nullptr},
        {90, -1, 30, 0, -0.5f, nullptr},  // the sign on the degrees only
        {180, 181, 0, 0, 181, "degrees of longitude are 180 at most"},
        {90, 91, 0, 0, 91, "degrees of latitude are 90 at most"},
        {90, 89, 60, 0, 90, "minutes are below 60"},
        {90, 45, 30, 60, 45.5f, "seconds are below 60"},
        {90, 90, 0, 1, 90.0003f, "a latitude is 90 degrees at most"},
        {180, 180, 30, 0, 180.5f, "a longitude is 180 degrees at most"},
    };
    for (const auto& c : cases) {
        const auto problem =
            site::anglePartsProblem(c.limit == 90 ? "latitude" : "longitude", c.limit, c.deg, c.min, c.sec, c.angle);
        EXPECT_EQ(problem.value_or("accepted"), c.reason ? c.reason : "accepted") << c.deg << "," << c.min << "," << c.sec;
    }
}

}  // namespace
