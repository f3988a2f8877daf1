#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "../elements/excerpt.hpp"
#include "elements/catalogue.hpp"
#include "listing_text.hpp"
#include "survey/catalogue_survey.hpp"

namespace {

using survey::CivilDate;
using survey::SurveySite;

constexpr double MINUTE = 1.0 / 1440.0;
constexpr double ALTITUDE_STEP_DEG = 0.02;

const SurveySite MONTREAL{45.5f, 73.57f};
const SurveySite SYDNEY{-33.87f, -151.21f};

elements::Catalogue excerptCatalogue() {
    std::istringstream in(excerpt::fileText());
    return elements::readCatalogue(in);
}

const elements::CatalogueComet& cometNamed(const elements::Catalogue& catalogue, const std::string& designation) {
    for (const auto& c : catalogue.comets) {
        if (c.entry.designation == designation) return c;
    }
    throw std::runtime_error("no " + designation + " in the excerpt");
}

// Dark windows from PyEphem (the Sun's centre, no refraction, from the
// site's mean noon): the program's twilight formula keeps within 2 minutes
// of them where the Sun crosses the depth steeply enough.
struct WindowCase {
    const char* what;
    SurveySite site;
    CivilDate date;
    double sunAltitude;
    double startJd, endJd;  // 0: no window
};
const WindowCase WINDOW_CASES[] = {
    {"Montreal, nautical, October", MONTREAL, {2024, 10, 15}, -12, 2460599.46661433, 2460599.9224450276},
    {"Sydney, astronomical, midwinter", SYDNEY, {2025, 6, 21}, -18, 2460847.8495189273, 2460848.3130273},
    {"52 N, nautical, midsummer: a short night", {52.0f, 0.0f}, {2025, 6, 21}, -12, 2460848.4384225807,
     2460848.564318875},
    {"80 N in the polar night: noon to noon", {80.0f, -15.0f}, {2025, 12, 21}, -12, 2461030.9583333335,
     2461031.9583333335},
    {"60 N at midsummer: never nautically dark", {60.0f, -25.0f}, {2025, 6, 21}, -12, 0, 0},
};

TEST(DarkWindow, EndsAgreeWithPyEphemAndPolarNightsAreWholeOrNone) {
    for (const WindowCase& c : WINDOW_CASES) {
        SCOPED_TRACE(c.what);
        const auto window = survey::darkWindow(c.date, c.site, c.sunAltitude);
        if (c.startJd == 0) {
            EXPECT_FALSE(window);
            continue;
        }
        ASSERT_TRUE(window);
        EXPECT_NEAR(window->startJd, c.startJd, 2 * MINUTE);
        EXPECT_NEAR(window->endJd, c.endJd, 2 * MINUTE);
    }
}

// The search takes the comet's culmination or a window end; a dense
// sampling of the same altitude every minute (and at both ends) must find
// nothing higher, and the search nothing higher than the sampling could.
TEST(NightSurvey, BestMomentIsTheHighestOfADenseSampling) {
    const elements::Catalogue catalogue = excerptCatalogue();
    survey::SurveyLimits everything;
    everything.minAltitudeDeg = -90;  // every comet with a position is listed
    double worstAltitude = 0, worstMinutes = 0;
    int nights = 0;
    for (const SurveySite& site : {MONTREAL, SYDNEY}) {
        for (int month = 1; month <= 12; month += 2) {
            const CivilDate date{2025, month, 10};
            const auto window = survey::darkWindow(date, site, -12);
            ASSERT_TRUE(window);
            for (const auto& comet : catalogue.comets) {
                const survey::SurveyComet e = survey::surveyCometOf(comet.entry.elements);
                // The night alone, and after the night before, whose
                // comet foresees this night's culmination.
                survey::NightHint alone, after;
                const CivilDate dayBefore{2025, month, 9};
                (void)survey::surveyNight(e, dayBefore, *survey::darkWindow(dayBefore, site, -12), site, everything,
                                          after);
                const auto seen = survey::surveyNight(e, date, *window, site, everything, alone);
                const auto seenAfter = survey::surveyNight(e, date, *window, site, everything, after);
                ASSERT_EQ(bool(seen), bool(seenAfter));
                if (!seen) continue;
                EXPECT_NEAR(seen->altitudeDeg, seenAfter->altitudeDeg, ALTITUDE_STEP_DEG);
                EXPECT_NEAR(seen->bestJd, seenAfter->bestJd, 3 * MINUTE);
                double highest = -1e9, when = 0;
                for (double jd = window->startJd;; jd = std::min(jd + MINUTE, window->endJd)) {
                    const auto alt = survey::altitudeAt(e, jd, site);
                    ASSERT_TRUE(alt) << comet.entry.designation;
                    if (*alt > highest) highest = *alt, when = jd;
                    if (jd == window->endJd) break;
                }
                SCOPED_TRACE(comet.entry.designation + " " + std::to_string(month));
                // Within 0.02 degree: the position reaches the horizon
                // computations rounded to the whole arcminute of
                // declination, so the altitude steps by up to 1' (0.017
                // degree) as the comet moves; a minute of the sky's turn at
                // the culmination moves it by far less.
                EXPECT_GE(double(seen->altitudeDeg), highest - ALTITUDE_STEP_DEG);
                EXPECT_LE(double(seen->altitudeDeg), highest + ALTITUDE_STEP_DEG);
                EXPECT_GE(seen->bestJd, window->startJd);
                EXPECT_LE(seen->bestJd, window->endJd);
                worstAltitude = std::max(worstAltitude, highest - double(seen->altitudeDeg));
                worstMinutes = std::max(worstMinutes, std::fabs(seen->bestJd - when) / MINUTE);
                ++nights;
            }
        }
    }
    EXPECT_GT(nights, 200);
    std::printf("best moment against a 1-minute sampling over %d comet-nights: altitude %.5f deg lower at most, "
                "%.1f minutes apart at most\n",
                nights, worstAltitude, worstMinutes);
}

TEST(NightSurvey, ANightWithoutAPositionIsSkippedNotGuessed) {
    // 3I/ATLAS in March 2024, years before its perihelion on a hyperbola of
    // e = 6: the orbit has no solution there, and PyEphem has it well above
    // the horizon of the night.
    const elements::Catalogue catalogue = excerptCatalogue();
    const auto& atlas = cometNamed(catalogue, "3I");
    survey::SurveyRequest request;
    request.site = SYDNEY;
    request.firstNight = {2024, 3, 20};
    request.nights = 5;
    request.limits.minAltitudeDeg = -90;
    EXPECT_FALSE(survey::surveyComet(atlas, request));
    const survey::SurveyComet e = survey::surveyCometOf(atlas.entry.elements);
    const auto window = survey::darkWindow(request.firstNight, SYDNEY, -12);
    ASSERT_TRUE(window);
    EXPECT_FALSE(survey::altitudeAt(e, window->startJd, SYDNEY));
    // Near its perihelion the same comet is listed.
    request.firstNight = {2025, 11, 1};
    EXPECT_TRUE(survey::surveyComet(atlas, request));
}

using survey_test::listingText;

TEST(CatalogueSurvey, TheSameListWhateverTheNumberOfThreads) {
    const auto catalogue = elements::readCatalogueFile(COMETEPH_SOURCE_DIR "/bench/data/CometEls-1000.txt");
    ASSERT_TRUE(catalogue);
    ASSERT_EQ(catalogue->comets.size(), 1000u);
    survey::SurveyRequest request;
    request.site = MONTREAL;
    request.firstNight = {2026, 1, 15};
    request.nights = 4;
    request.threads = 1;
    const std::string one = listingText(survey::surveyCatalogue(catalogue->comets, request));
    EXPECT_GT(std::count(one.begin(), one.end(), '\n'), 100);
    for (unsigned threads : {2u, 7u, 32u}) {
        request.threads = threads;
        EXPECT_EQ(listingText(survey::surveyCatalogue(catalogue->comets, request)), one) << threads << " threads";
    }
}

TEST(CatalogueSurvey, BrightestFirstEqualsByDesignationUnknownLastOrLeftOut) {
    elements::Catalogue catalogue = excerptCatalogue();
    std::vector<elements::CatalogueComet> comets = catalogue.comets;
    // The same orbit under two designations, the later one first in the
    // file, and one comet without H and k.
    elements::CatalogueComet twinB = cometNamed(catalogue, "C/2023 A3"), twinA = twinB;
    twinB.entry.designation = "C/2030 B1";
    twinA.entry.designation = "C/2030 A1";
    elements::CatalogueComet unknown = cometNamed(catalogue, "C/2017 K2");
    unknown.entry.designation = "C/2030 U1";
    unknown.entry.elements.absoluteMagnitude.reset();
    unknown.entry.elements.slopeParameter.reset();
    comets.push_back(twinB);
    comets.push_back(unknown);
    comets.push_back(twinA);

    survey::SurveyRequest request;
    request.site = MONTREAL;
    request.firstNight = {2024, 10, 15};
    const auto all = survey::surveyCatalogue(comets, request);
    ASSERT_GE(all.size(), 4u);
    for (std::size_t i = 1; i < all.size(); ++i) {
        if (all[i].best.magnitude && all[i - 1].best.magnitude)
            EXPECT_LE(*all[i - 1].best.magnitude, *all[i].best.magnitude);
        else
            EXPECT_FALSE(all[i].best.magnitude) << "an unknown magnitude before a known one";
    }
    EXPECT_EQ(all.back().designation, "C/2030 U1");
    const auto at = [&](const std::string& d) {
        return std::find_if(all.begin(), all.end(), [&](const auto& c) { return c.designation == d; }) - all.begin();
    };
    EXPECT_EQ(at("C/2023 A3") + 1, at("C/2030 A1"));
    EXPECT_EQ(at("C/2030 A1") + 1, at("C/2030 B1"));

    request.limits.limitMagnitude = 12.0;
    const auto bright = survey::surveyCatalogue(comets, request);
    ASSERT_FALSE(bright.empty());
    for (const auto& c : bright) {
        ASSERT_TRUE(c.best.magnitude) << c.designation;
        EXPECT_LT(*c.best.magnitude, 12.0) << c.designation;
    }
}

}  // namespace
