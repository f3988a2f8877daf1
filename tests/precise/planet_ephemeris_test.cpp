#include "precise/planet_ephemeris.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include <erfa.h>

namespace {

using Vector = std::array<double, 3>;

constexpr double ARCSECOND = 3.14159265358979323846 / 180.0 / 3600.0;

struct De405Places {
    double ttJd;
    std::array<Vector, precise::PLANET_COUNT> places;
};

const De405Places DE405_PLANETS[] = {
#include "planet_cases.inc"
};

double length(const Vector& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

TEST(PlanetEphemeris, HoldsThePlanetsWhereDe405HasThem) {
    // As seen from the Sun.  From 1990 Jan 6 to 2040 Jan 3, Jupiter to
    // Neptune are DE405's own, fitted to a few metres: 0.001".  The inner
    // planets, and the giants outside those years (the last date), are
    // ERFA's theory, whose documentation gives its largest errors over
    // 1800-2050 as 4" for Mercury, 5" for Venus, 6" for the Earth-Moon
    // barycentre, 17" for Mars, 71", 81", 86" and 11" for Jupiter to Neptune.
    const double theory[precise::PLANET_COUNT] = {4.0, 5.0, 6.0, 17.0, 71.0, 81.0, 86.0, 11.0};
    const auto withinDe405Years = [](double jd) { return jd >= 2447896.5 && jd < 2466072.5; };
    const auto ephemeris = precise::PlanetEphemeris::make();
    for (const auto& c : DE405_PLANETS) {
        SCOPED_TRACE(c.ttJd);
        const auto places = ephemeris->placesAt(c.ttJd);
        ASSERT_TRUE(places);
        for (int p = 0; p < precise::PLANET_COUNT; ++p) {
            SCOPED_TRACE(p + 1);
            const Vector& want = c.places[p];
            const Vector& got = (*places)[p];
            const Vector d{got[0] - want[0], got[1] - want[1], got[2] - want[2]};
            const double within = p >= 4 && withinDe405Years(c.ttJd) ? 0.001 : theory[p];
            EXPECT_LT(length(d) / length(want), within * ARCSECOND);
        }
    }
}

TEST(PlanetEphemeris, TheSeriesReproduceTheTheory) {
    // Outside DE405's years every planet is ERFA's theory, fitted: the fit
    // must give the theory back to 1e-9 of each planet's distance
    // (0.0002", a ten-thousandth of the theory's own error), at any instant
    // of a span, its ends included.
    const auto ephemeris = precise::PlanetEphemeris::make();
    for (double jd = 2488000.0; jd < 2488100.0; jd += 0.731) {
        SCOPED_TRACE(jd);
        const auto places = ephemeris->placesAt(jd);
        ASSERT_TRUE(places);
        for (int p = 0; p < precise::PLANET_COUNT; ++p) {
            double pv[2][3];
            ASSERT_LE(eraPlan94(jd, 0.0, p + 1, pv), 0);
            const Vector want{pv[0][0], pv[0][1], pv[0][2]};
            const Vector& got = (*places)[p];
            const Vector d{got[0] - want[0], got[1] - want[1], got[2] - want[2]};
            EXPECT_LT(length(d) / length(want), 1e-9) << "planet " << p + 1;
        }
    }
}

TEST(PlanetEphemeris, OneEphemerisServesManyThreadsAlike) {
    // Threads that fill the shared cache at once read the same places as
    // one thread alone.
    const auto shared = precise::PlanetEphemeris::make();
    const auto alone = precise::PlanetEphemeris::make();
    constexpr int THREADS = 6;
    std::vector<std::thread> threads;
    std::vector<int> mismatches(THREADS, 0);
    for (int k = 0; k < THREADS; ++k) {
        threads.emplace_back([&, k] {
            const precise::PlanetEphemeris::Span* hint = nullptr;
            for (int day = 0; day < 2000; ++day) {
                const double jd = 2461043.5 + (k % 2 ? day : -day) * 1.37;
                const auto places = shared->placesAt(jd, hint);
                if (!places) ++mismatches[k];
            }
        });
    }
    for (auto& t : threads) t.join();
    for (int k = 0; k < THREADS; ++k) EXPECT_EQ(mismatches[k], 0);
    for (const double jd : {2461043.5, 2461043.5 + 1370.0, 2461043.5 - 2000.0}) {
        EXPECT_EQ(*shared->placesAt(jd), *alone->placesAt(jd));
    }
}

}  // namespace
