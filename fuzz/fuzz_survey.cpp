// A comet's nights in the survey on arbitrary elements, sites, dates and
// limits: the dark window and the search for the best moment never crash,
// hang or do anything undefined, and for values in their natural ranges a
// night's sighting lies in its window, above the minimum altitude, with
// every listed value in its range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "checks.hpp"
#include "fuzz_bytes.hpp"
#include "survey/catalogue_survey.hpp"

namespace {

void checkSighting(const survey::NightSighting& s, const survey::DarkWindow& w, double minAltitude) {
    if (!(s.bestJd >= w.startJd && s.bestJd <= w.endJd)) fuzzcheck::fail("best moment outside the window", "");
    if (!(double(s.altitudeDeg) > minAltitude && s.altitudeDeg <= 90.001f))
        fuzzcheck::fail("best altitude out of range", std::to_string(s.altitudeDeg));
    if (!(s.azimuthDeg >= 0 && s.azimuthDeg <= 360)) fuzzcheck::fail("azimuth out of range", "");
    if (!(s.elongationDeg >= 0 && s.elongationDeg <= 180)) fuzzcheck::fail("elongation out of range", "");
    if (!(s.moonPercent >= 0 && s.moonPercent <= 100)) fuzzcheck::fail("Moon's phase out of range", "");
    if (!(s.moonDistanceDeg >= 0 && s.moonDistanceDeg <= 180)) fuzzcheck::fail("Moon's distance out of range", "");
    if (s.magnitude && !std::isfinite(*s.magnitude)) fuzzcheck::fail("magnitude not a number", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzcheck::Bytes in{data, size};
    orbit::CometElements e = fuzzcheck::takeElements(in);
    e.elementEquinox = 2000.0f;
    const float year = std::round(in.take<float>()), month = std::round(in.take<float>());
    const double day = std::floor(in.take<double>());
    const float latitude = in.take<float>(), longitude = in.take<float>();
    const float sunAltitude = in.take<float>(), minAltitude = in.take<float>();
    const int nights = 1 + in.take<std::uint8_t>() % 3;
    for (double v : {double(e.periYear), double(e.periMonth), e.periDay, e.periDistance, e.eccentricity,
                     e.periArgument, e.ascNode, e.inclination, double(latitude), double(longitude),
                     double(sunAltitude), double(minAltitude)})
        if (!std::isfinite(v) || std::fabs(v) > 1e6) return 0;
    // The command line gives only real dates, latitudes, longitudes and altitudes.
    if (!(year >= 1000 && year <= 3000 && month >= 1 && month <= 12 && day >= 1 && day <= 28)) return 0;
    if (!(std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180 && std::fabs(sunAltitude) <= 90 &&
          std::fabs(minAltitude) <= 90))
        return 0;
    e.absoluteMagnitude = 5.0;
    e.slopeParameter = 4.0;

    const survey::CivilDate date{int(year), int(month), int(day)};
    const survey::SurveySite site{latitude, -longitude};
    const auto window = survey::darkWindow(date, site, sunAltitude);
    if (window && !(window->endJd > window->startJd && window->endJd - window->startJd <= 1.0 + 1e-9))
        fuzzcheck::fail("dark window longer than a night", "");

    const bool natural = e.periDistance > 0.01 && e.periDistance < 100 && e.eccentricity >= 0 &&
                         e.eccentricity < 10 && e.periYear > 1000 && e.periYear < 3000 && e.periMonth >= 1 &&
                         e.periMonth <= 12 && e.periDay >= 1 && e.periDay < 32 &&
                         std::fabs(year - e.periYear) < 200 && std::fabs(latitude) < 89.9;
    if (window) {
        survey::SurveyLimits limits;
        limits.minAltitudeDeg = minAltitude;
        limits.sunAltitudeDeg = sunAltitude;
        const survey::SurveyComet comet = survey::surveyCometOf(e);
        survey::NightHint hint;
        if (const auto best = survey::surveyNight(comet, date, *window, site, limits, hint)) {
            if (const auto sighting = survey::sightingOf(comet, *best); sighting && natural)
                checkSighting(*sighting, *window, minAltitude);
        }
    }

    elements::CatalogueComet comet;
    comet.entry.designation = "C/2030 A1";
    comet.entry.elements = e;
    survey::SurveyRequest request;
    request.site = site;
    request.firstNight = date;
    request.nights = nights;
    request.limits.sunAltitudeDeg = sunAltitude;
    request.limits.minAltitudeDeg = minAltitude;
    request.threads = 2;
    const auto listed = survey::surveyCatalogue({comet, comet}, request);
    if (listed.size() == 2 && (listed[0].catalogueIndex != 0 || listed[1].catalogueIndex != 1))
        fuzzcheck::fail("equal comets out of catalogue order", "");

    // The precise method on the two-body orbit: its window is a part of the
    // night, and a comet listed stands in it above the minimum.
    request.precise = survey::PreciseSurvey{{double(latitude), double(longitude), 0}, precise::OrbitModel::TwoBody};
    const survey::NightsInTheDark dark = survey::nightsInTheDark(request);
    if (dark.first && !(dark.first->endJd > dark.first->startJd && dark.first->endJd - dark.first->startJd <= 1.0 + 1e-9))
        fuzzcheck::fail("precise dark window longer than a night", "");
    for (const survey::CometSurvey& c : survey::surveyCatalogue({comet}, request)) {
        if (nights == 1 && dark.first && natural) {
            const survey::DarkWindow w{dark.first->startJd, dark.first->endJd};
            checkSighting(c.best, w, minAltitude - 0.01);
        }
    }
    return 0;
}
