#include "survey/precise_night.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "../elements/excerpt.hpp"
#include "elements/catalogue.hpp"
#include "listing_text.hpp"
#include "survey/catalogue_survey.hpp"

namespace {

using survey::CivilDate;

constexpr double SECOND = 1.0 / 86400.0;
constexpr double MINUTE = 1.0 / 1440.0;

const precise::Observer MONTREAL{45.5, -73.57, 0};
const precise::Observer SYDNEY{-33.87, 151.21, 0};

elements::Catalogue excerptCatalogue() {
    std::istringstream in(excerpt::fileText());
    return elements::readCatalogue(in);
}

// Dark windows from PyEphem (the Sun's centre, no refraction, from the
// site's mean noon; tests/e2e/accuracy/survey_reference.py).  Both sides
// take the Sun to an arcsecond or so: where it crosses the depth steeply a
// window's end moves by a fraction of a second, and at Tromso, where it
// grazes -12 degrees (0.13 degree below it at the lowest), by a few seconds.
struct WindowCase {
    const char* what;
    precise::Observer site;
    CivilDate date;
    double sunAltitude;
    double startJd, endJd;  // 0: no window
    double toleranceDays;
};
const WindowCase WINDOW_CASES[] = {
    {"Montreal, nautical, October", MONTREAL, {2024, 10, 15}, -12, 2460599.46661433, 2460599.9224450276, 2 * SECOND},
    {"Sydney, astronomical, midwinter", SYDNEY, {2025, 6, 21}, -18, 2460847.8495189273, 2460848.3130273,
     2 * SECOND},
    {"52 N, nautical, midsummer: a short night", {52.0, 0.0, 0}, {2025, 6, 21}, -12, 2460848.4384225807,
     2460848.564318875, 2 * SECOND},
    {"80 N in the polar night: noon to noon", {80.0, 15.0, 0}, {2025, 12, 21}, -12, 2461030.9583333335,
     2461031.9583333335, 2 * SECOND},
    {"60 N at midsummer: never nautically dark", {60.0, 25.0, 0}, {2025, 6, 21}, -12, 0, 0, 0},
    {"Tromso: the Sun grazes -12 degrees for 52 minutes", {69.65, 18.96, 0}, {2026, 4, 10}, -12,
     2461141.42943380957, 2461141.46591039465, 10 * SECOND},
};

TEST(PreciseSky, DarkWindowsAgreeWithPyEphemGrazingOnesIncluded) {
    for (const WindowCase& c : WINDOW_CASES) {
        SCOPED_TRACE(c.what);
        precise::SkyFrames frames(c.site);
        survey::PreciseSky sky;
        survey::preciseSkyOf(sky, c.date, c.sunAltitude, frames);
        if (c.startJd == 0) {
            EXPECT_FALSE(sky.dark);
            continue;
        }
        ASSERT_TRUE(sky.dark);
        EXPECT_NEAR(sky.startJd, c.startJd, c.toleranceDays);
        EXPECT_NEAR(sky.endJd, c.endJd, c.toleranceDays);
        // Frames from the one end to the other, no further apart than the step.
        ASSERT_GE(sky.frames.size(), 2u);
        EXPECT_EQ(sky.frames.front().utJd, sky.startJd);
        EXPECT_EQ(sky.frames.back().utJd, sky.endJd);
        for (std::size_t k = 1; k < sky.frames.size(); ++k)
            EXPECT_LE(sky.frames[k].utJd - sky.frames[k - 1].utJd, survey::FRAME_STEP_DAYS + 1e-9);
    }
}

// The search evaluates a comet at a frame or two and carries it to its
// culmination; a sampling of the refracted altitude every minute across the
// window (from frames of those very instants) must find nothing higher, and
// the search nothing higher than the sampling could.  On its own and after
// the night before, whose trail foresees this night's culmination.
TEST(PreciseNight, BestMomentIsTheHighestOfADenseSampling) {
    const elements::Catalogue catalogue = excerptCatalogue();
    survey::SurveyLimits everything;
    everything.minAltitudeDeg = -90;
    const survey::PreciseSurvey twoBody{{}, precise::OrbitModel::TwoBody};
    double worstAltitude = 0, worstMinutes = 0;
    int nights = 0;
    for (const precise::Observer& site : {MONTREAL, SYDNEY}) {
        precise::SkyFrames frames(site);
        for (int month = 1; month <= 12; month += 3) {
            survey::PreciseSky before, sky;
            survey::preciseSkyOf(before, {2025, month, 9}, -12, frames);
            survey::preciseSkyOf(sky, {2025, month, 10}, -12, frames);
            ASSERT_TRUE(sky.dark && before.dark);
            for (const auto& entry : catalogue.comets) {
                survey::PreciseComet alone = survey::preciseCometOf(entry.entry.elements, twoBody, {});
                survey::PreciseComet after = alone;
                (void)survey::preciseNight(after, before, everything);
                const auto seen = survey::preciseNight(alone, sky, everything);
                const auto seenAfter = survey::preciseNight(after, sky, everything);
                SCOPED_TRACE(entry.entry.designation + " month " + std::to_string(month));
                ASSERT_EQ(bool(seen), bool(seenAfter));
                if (!seen) continue;
                // The same moment whichever frame the search started from.
                EXPECT_NEAR(seen->altitudeDeg, seenAfter->altitudeDeg, 0.001);
                EXPECT_NEAR(seen->bestJd, seenAfter->bestJd, 0.2 * MINUTE);
                double highest = -1e9, when = 0;
                for (double jd = sky.startJd;; jd = std::min(jd + MINUTE, sky.endJd)) {
                    const auto view = precise::cometSeen(*alone.orbit, frames.at(jd));
                    ASSERT_TRUE(view);
                    if (view->altitudeDeg > highest) highest = view->altitudeDeg, when = jd;
                    if (jd == sky.endJd) break;
                }
                // Carried from a frame at most five minutes away, the comet's
                // own motion and parallax move it by well under a hundredth of
                // a degree; a minute of the sky's turn at a culmination costs
                // less than that.
                EXPECT_GE(double(seen->altitudeDeg), highest - 0.005);
                EXPECT_LE(double(seen->altitudeDeg), highest + 0.01);
                EXPECT_GE(seen->bestJd, sky.startJd);
                EXPECT_LE(seen->bestJd, sky.endJd);
                worstAltitude = std::max(worstAltitude, highest - double(seen->altitudeDeg));
                worstMinutes = std::max(worstMinutes, std::fabs(seen->bestJd - when) / MINUTE);
                ++nights;
            }
        }
    }
    EXPECT_GT(nights, 100);
    std::printf("precise best moment against a 1-minute sampling over %d comet-nights: altitude %.5f deg lower at "
                "most, %.1f minutes apart at most\n",
                nights, worstAltitude, worstMinutes);
}

using survey_test::listingText;

// The nights are shared out between the threads before the comets are: the
// list is the same whatever their number, perturbed orbits included.
TEST(PreciseSurvey, TheSameListWhateverTheNumberOfThreads) {
    const auto catalogue = elements::readCatalogueFile(COMETEPH_SOURCE_DIR "/bench/data/CometEls-1000.txt");
    ASSERT_TRUE(catalogue);
    const std::vector<elements::CatalogueComet> comets(catalogue->comets.begin(), catalogue->comets.begin() + 300);
    survey::SurveyRequest request;
    request.precise = survey::PreciseSurvey{MONTREAL, std::nullopt};
    request.firstNight = {2026, 1, 15};
    request.nights = 40;  // two blocks of nights
    request.threads = 1;
    const std::string one = listingText(survey::surveyCatalogue(comets, request));
    EXPECT_GT(std::count(one.begin(), one.end(), '\n'), 30);
    for (unsigned threads : {3u, 16u}) {
        request.threads = threads;
        EXPECT_EQ(listingText(survey::surveyCatalogue(comets, request)), one) << threads << " threads";
    }
}

}  // namespace
