#include "survey/night_survey.hpp"

#include <array>
#include <cmath>

#include "orbit/calendar.hpp"
#include "orbit/comet_aspect.hpp"
#include "orbit/comet_position.hpp"
#include "orbit/element_reduction.hpp"
#include "daily/moon.hpp"
#include "daily/sun_for_day.hpp"
#include "sky/sidereal.hpp"

namespace survey {

namespace {

constexpr double RAD_TO_DEG = 180.0 / 3.14159265358979323846;
// Mean solar days in a sidereal day, as the horizon computations have it.
constexpr double SIDEREAL_DAY = 0.99727;
// The transit search stops once a step is below a second.
constexpr double TRANSIT_STEP_DAYS = 1.0 / 86400.0;
constexpr int TRANSIT_STEPS = 6;
// Before the full search a night is given up when the comet, where it
// stands at the middle of the window, could not reach the minimum altitude
// or the limit even after moving this much within half a night.  These only
// save work: every listed value comes from the full search.
constexpr double DECLINATION_MARGIN_DEG = 5.0;
constexpr double MAGNITUDE_MARGIN = 1.0;

struct Sample {
    double jd = 0;
    orbit::CometPlace place;
    sky::HorizonPosition seen;
    double hourAngleHours = 0;  // in (-12, 12]
};

std::optional<Sample> sampleAt(const orbit::CometElements& elements, double jd, const SurveySite& site) {
    const civil::Date at = orbit::julianDayToDate(jd);
    const auto place = orbit::cometPosition(elements, at);
    if (!place) return std::nullopt;
    const auto seen = sky::altitudeAzimuthAt(place->position, site.latitudeDeg, site.longitudeWestDeg, at);
    if (!seen || !std::isfinite(seen->altitude) || !std::isfinite(seen->azimuth)) return std::nullopt;
    Sample s{jd, *place, *seen, 0};
    const double wholeDay = std::floor(at.day);
    const double ut = 24.0 * (at.day - wholeDay);
    const double lst = sky::utToGreenwichSidereal(ut, civil::Date{at.year, at.month, wholeDay}) -
                       double(site.longitudeWestDeg) / 15.0;
    double h = lst - sky::rightAscensionCutHours(place->position);
    h -= 24.0 * std::floor(h / 24.0);  // [0, 24)
    if (h > 12.0) h -= 24.0;
    s.hourAngleHours = h;
    return s;
}

// The comet's upper culmination nearest the sample, where its hour angle is
// 0 and its altitude greatest, the comet's own motion followed.
std::optional<Sample> transitFrom(const orbit::CometElements& elements, const Sample& start, const SurveySite& site) {
    Sample s = start;
    for (int i = 0; i < TRANSIT_STEPS; ++i) {
        const double step = -s.hourAngleHours / 24.0 * SIDEREAL_DAY;
        const auto next = sampleAt(elements, s.jd + step, site);
        if (!next) return std::nullopt;
        s = *next;
        if (std::fabs(step) < TRANSIT_STEP_DAYS) break;
    }
    return s;
}

double separationDeg(double ra1, double dec1, const orbit::Vector3& v) {
    const std::array<double, 3> a = {std::cos(dec1) * std::cos(ra1), std::cos(dec1) * std::sin(ra1), std::sin(dec1)};
    const double cx = a[1] * v[2] - a[2] * v[1], cy = a[2] * v[0] - a[0] * v[2], cz = a[0] * v[1] - a[1] * v[0];
    return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), a[0] * v[0] + a[1] * v[1] + a[2] * v[2]) * RAD_TO_DEG;
}

}  // namespace

orbit::CometElements elementsForPosition(const orbit::CometElements& elements) {
    orbit::CometElements e = elements;
    if (e.elementEquinox != 1950.0f) {
        const orbit::AngularElements reduced =
            orbit::reduceElements(e.inclination, e.periArgument, e.ascNode, e.elementEquinox, 1950.0f);
        e.inclination = reduced.inclination;
        e.periArgument = reduced.periArgument;
        e.ascNode = reduced.ascNode;
    }
    return e;
}

bool brightEnough(const NightSighting& sighting, const SurveyLimits& limits) {
    if (!limits.limitMagnitude) return true;
    return sighting.magnitude && *sighting.magnitude < *limits.limitMagnitude;
}

std::optional<float> altitudeAt(const orbit::CometElements& elements1950, double jd, const SurveySite& site) {
    const auto s = sampleAt(elements1950, jd, site);
    if (!s) return std::nullopt;
    return s->seen.altitude;
}

std::optional<NightSighting> surveyNight(const orbit::CometElements& elements, CivilDate night,
                                         const DarkWindow& window, const SurveySite& site,
                                         const SurveyLimits& limits) {
    const auto middle = sampleAt(elements, 0.5 * (window.startJd + window.endJd), site);
    if (!middle) return std::nullopt;

    if (limits.limitMagnitude) {
        if (!elements.absoluteMagnitude || !elements.slopeParameter) return std::nullopt;
        const auto m = orbit::totalMagnitude(*elements.absoluteMagnitude, *elements.slopeParameter,
                                             middle->place.earthDistance, middle->place.sunDistance);
        if (m && *m > *limits.limitMagnitude + MAGNITUDE_MARGIN) return std::nullopt;
    }
    const double highestPossible =
        90.0 - std::fabs(double(site.latitudeDeg) - sky::declinationDegrees(middle->place.position));
    if (highestPossible < limits.minAltitudeDeg - DECLINATION_MARGIN_DEG) return std::nullopt;

    // The altitude falls with the hour angle on either side of the upper
    // culmination, so the highest moment of the window is a culmination
    // inside it or else one of its ends.
    std::optional<Sample> best;
    const auto consider = [&](const Sample& s) {
        if (!best || s.seen.altitude > best->seen.altitude) best = s;
    };
    const auto transit = transitFrom(elements, *middle, site);
    if (!transit) return std::nullopt;
    bool culminates = false;
    for (const double shift : {0.0, -SIDEREAL_DAY, SIDEREAL_DAY}) {
        std::optional<Sample> t = transit;
        if (shift != 0.0) {
            if (!(transit->jd + shift >= window.startJd && transit->jd + shift <= window.endJd)) continue;
            const auto near = sampleAt(elements, transit->jd + shift, site);
            if (!near) return std::nullopt;
            t = transitFrom(elements, *near, site);
            if (!t) return std::nullopt;
        }
        if (t->jd >= window.startJd && t->jd <= window.endJd) {
            consider(*t);
            culminates = true;
        }
    }
    if (!culminates) {
        for (const double jd : {window.startJd, window.endJd}) {
            const auto end = sampleAt(elements, jd, site);
            if (!end) return std::nullopt;
            consider(*end);
        }
    }
    if (!(double(best->seen.altitude) > limits.minAltitudeDeg)) return std::nullopt;

    const auto aspect = orbit::cometAspect(elements, best->place);
    if (!aspect) return std::nullopt;
    NightSighting sighting;
    sighting.night = night;
    sighting.bestJd = best->jd;
    sighting.altitudeDeg = best->seen.altitude;
    sighting.azimuthDeg = best->seen.azimuth;
    sighting.magnitude = aspect->magnitude;
    sighting.elongationDeg = aspect->elongationDeg;
    sighting.constellation = aspect->constellation;
    if (!brightEnough(sighting, limits)) return std::nullopt;

    const float t = dynamicalDays(best->jd);
    const daily::MoonPlace moon = daily::moonPosition(t);
    const daily::SunOfDay sun = daily::sunForDay(t);
    const auto lit = daily::moonPhasePercent(moon.longitude, sun.trueLongitude);
    if (!lit) return std::nullopt;
    sighting.moonPercent = *lit;
    const orbit::Vector3& g = best->place.geometry.geocentric;
    const double gLength = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
    sighting.moonDistanceDeg = separationDeg(double(moon.rightAscension), double(moon.declination),
                                             {g[0] / gLength, g[1] / gLength, g[2] / gLength});
    if (!std::isfinite(sighting.moonDistanceDeg)) return std::nullopt;
    return sighting;
}

}  // namespace survey
