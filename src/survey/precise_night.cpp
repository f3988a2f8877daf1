#include "survey/precise_night.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "numeric/degree_trig.hpp"
#include "orbit/comet_aspect.hpp"
#include "precise/orbit_elements.hpp"
#include "precise/time_scales.hpp"

namespace survey {

namespace {

using numeric::DEG;
constexpr double J2000_JD = 2451545.0;
// The Earth's turning, degrees per day of UT (the rate of the Earth
// rotation angle).
constexpr double SIDEREAL_DEG_PER_DAY = 360.98564736629;
// The Sun's altitude is sampled every hour across the night before its
// passages through the depth are found.
constexpr int SUN_SAMPLES_PER_NIGHT = 24;
// Passages found to a second; the lowest point of a grazing night to
// within a few seconds, where the Sun's altitude is flat to 1e-6 degree.
constexpr double PASSAGE_TOLERANCE_DAYS = 1.0 / 86400.0;
constexpr double LOWEST_TOLERANCE_DAYS = 5.0 / 86400.0;
constexpr int MAX_STEPS = 60;
constexpr double END_CHOICE_DEG = 15.0 * END_CHOICE_HOURS;
// What the last night's place may tell: a trail measured over more than
// this many days is too old for its rate.
constexpr double RATE_SPAN_DAYS = 3.0;
constexpr double RATE_MIN_SPAN_DAYS = 0.3;
// A perturbed path is begun afresh from its state once the nights have gone
// this far (days) from where it was last begun: a few checkpoints a comet.
constexpr double PATH_RESTART_DAYS = 8.0;

double wrap360(double deg) { return deg - 360.0 * std::floor(deg / 360.0); }
double wrap180(double deg) {
    const double w = wrap360(deg);
    return w > 180.0 ? w - 360.0 : w;
}

double siderealAngleDeg(double utJd) { return wrap360(SIDEREAL_DEG_PER_DAY * (utJd - J2000_JD)); }

double sunAltitudeAt(precise::SkyFrames& frames, double utJd) {
    return precise::sunSeen(frames.at(utJd)).geometricAltitudeDeg;
}

// The instant in [from, to] where the Sun's altitude less `depth` changes
// sign, the values at the two ends given (Illinois' regula falsi).
double passage(precise::SkyFrames& frames, double depth, double from, double fromValue, double to, double toValue) {
    int side = 0;
    for (int i = 0; i < MAX_STEPS && to - from > PASSAGE_TOLERANCE_DAYS; ++i) {
        double t = (from * toValue - to * fromValue) / (toValue - fromValue);
        if (!(t > from && t < to)) t = 0.5 * (from + to);
        const double value = sunAltitudeAt(frames, t) - depth;
        if ((value < 0) == (fromValue < 0)) {
            from = t;
            fromValue = value;
            if (side == -1) toValue *= 0.5;
            side = -1;
        } else {
            to = t;
            toValue = value;
            if (side == 1) fromValue *= 0.5;
            side = 1;
        }
    }
    return 0.5 * (from + to);
}

// The Sun's lowest point in [from, to] (golden section), its instant and altitude.
std::pair<double, double> lowestSun(precise::SkyFrames& frames, double from, double to) {
    constexpr double GOLDEN = 0.6180339887498949;
    double a = from, b = to;
    double c = b - GOLDEN * (b - a), d = a + GOLDEN * (b - a);
    double fc = sunAltitudeAt(frames, c), fd = sunAltitudeAt(frames, d);
    for (int i = 0; i < MAX_STEPS && b - a > LOWEST_TOLERANCE_DAYS; ++i) {
        if (fc < fd) {
            b = d, d = c, fd = fc;
            c = b - GOLDEN * (b - a);
            fc = sunAltitudeAt(frames, c);
        } else {
            a = c, c = d, fc = fd;
            d = a + GOLDEN * (b - a);
            fd = sunAltitudeAt(frames, d);
        }
    }
    return fc < fd ? std::pair{c, fc} : std::pair{d, fd};
}

// The declination seen from the site, degrees, of a body at this geometric
// altitude and azimuth.
double declinationOf(const precise::BodyView& view, double latitudeDeg) {
    const double a = view.geometricAltitudeDeg * DEG, az = view.azimuthDeg * DEG, phi = latitudeDeg * DEG;
    const double s = std::sin(phi) * std::sin(a) + std::cos(phi) * std::cos(a) * std::cos(az);
    return std::asin(std::clamp(s, -1.0, 1.0)) / DEG;
}

double angleBetweenDeg(const precise::Vector3& a, const precise::Vector3& b) {
    const double cx = a[1] * b[2] - a[2] * b[1], cy = a[2] * b[0] - a[0] * b[2], cz = a[0] * b[1] - a[1] * b[0];
    return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / DEG;
}

std::optional<double> magnitudeOf(const orbit::CometElements& e, const precise::BodyView& view) {
    if (!e.absoluteMagnitude || !e.slopeParameter) return std::nullopt;
    return orbit::totalMagnitude(*e.absoluteMagnitude, *e.slopeParameter, view.distanceAu, view.sunDistanceAu);
}

// A moment of the night considered for the best.
struct Moment {
    double jd = 0;
    double altitudeDeg = 0, azimuthDeg = 0;
    precise::BodyView view;  // the evaluation it comes from
};

}  // namespace

void preciseSkyOf(PreciseSky& sky, CivilDate date, double sunAltitudeDeg, precise::SkyFrames& frames) {
    sky.night = date;
    sky.dark = false;
    sky.frames.clear();
    const double noon = julianDayAt0h(date) + 0.5 - frames.observer().longitudeEastDeg / 360.0;
    const double hour = 1.0 / SUN_SAMPLES_PER_NIGHT;
    std::array<double, SUN_SAMPLES_PER_NIGHT + 1> below{};  // the Sun's altitude less the depth
    std::size_t lowest = 0;
    for (std::size_t i = 0; i < below.size(); ++i) {
        below[i] = sunAltitudeAt(frames, noon + double(i) * hour) - sunAltitudeDeg;
        if (!std::isfinite(below[i])) return;
        if (below[i] < below[lowest]) lowest = i;
    }
    const bool allBelow = std::all_of(below.begin(), below.end(), [](double v) { return v < 0; });
    double lowestJd = noon + double(lowest) * hour;
    double lowestValue = below[lowest];
    if (!allBelow && lowestValue >= 0) {
        // The Sun may dip below between two samples: its lowest point decides.
        const double from = noon + double(lowest == 0 ? 0 : lowest - 1) * hour;
        const double to = noon + double(std::min(lowest + 1, below.size() - 1)) * hour;
        const auto [jd, altitude] = lowestSun(frames, from, to);
        if (altitude - sunAltitudeDeg >= 0) return;
        lowestJd = jd;
        lowestValue = altitude - sunAltitudeDeg;
    }
    // The window's start: the Sun's last passage down before its lowest
    // point; its end: the first passage up after it.
    sky.startJd = noon;
    for (std::size_t i = 0; noon + double(i) * hour < lowestJd; ++i) {
        if (below[i] < 0) continue;
        const double next = std::min(noon + double(i + 1) * hour, lowestJd);
        const double nextValue = next == lowestJd ? lowestValue : below[i + 1];
        if (nextValue < 0) sky.startJd = passage(frames, sunAltitudeDeg, noon + double(i) * hour, below[i], next, nextValue);
    }
    sky.endJd = noon + 1.0;
    for (std::size_t i = below.size(); i-- > 0 && noon + double(i) * hour > lowestJd;) {
        if (below[i] < 0) continue;
        const double previous = std::max(noon + double(i - 1) * hour, lowestJd);
        const double previousValue = previous == lowestJd ? lowestValue : below[i - 1];
        if (previousValue < 0)
            sky.endJd = passage(frames, sunAltitudeDeg, previous, previousValue, noon + double(i) * hour, below[i]);
    }
    if (!(sky.endJd > sky.startJd)) return;
    const auto count = std::size_t(std::ceil((sky.endJd - sky.startJd) / FRAME_STEP_DAYS)) + 1;
    const double step = (sky.endJd - sky.startJd) / double(count - 1);
    for (std::size_t k = 0; k < count; ++k)
        sky.frames.push_back(frames.at(k + 1 == count ? sky.endJd : sky.startJd + double(k) * step));
    sky.dark = true;
}

PreciseComet preciseCometOf(const orbit::CometElements& elements, const PreciseSurvey& survey,
                            const std::shared_ptr<const precise::PlanetEphemeris>& planets) {
    PreciseComet comet;
    comet.elements = elements;
    const auto orbitElements = precise::orbitElementsOf(elements);
    if (!orbitElements) return comet;
    const bool perturbed = survey.orbit.value_or(precise::OrbitModel::Perturbed) == precise::OrbitModel::Perturbed &&
                           orbitElements->epochTtJd.has_value();
    // A comet whose path cannot be integrated (an epoch beyond the years
    // of the planets' theory) is surveyed on its two-body orbit rather than
    // left out of the list.
    if (perturbed) comet.orbit = precise::CometOrbit::perturbed(*orbitElements, planets);
    if (comet.orbit) {
        comet.planets = planets;
        comet.pathFromTtJd = *orbitElements->epochTtJd;
    } else {
        comet.orbit = precise::CometOrbit::twoBody(*orbitElements);
    }
    return comet;
}

std::optional<PreciseBest> preciseNight(PreciseComet& comet, const PreciseSky& sky, const SurveyLimits& limits) {
    comet.unplaced = false;
    if (!sky.dark || sky.frames.size() < 2 || !comet.orbit) return std::nullopt;
    const double start = sky.startJd, end = sky.endJd;
    const double step = (end - start) / double(sky.frames.size() - 1);
    const double latitudeDeg = sky.frames.front().observer.latitudeDeg;
    const auto nearest = [&](double jd) {
        const double k = std::nearbyint((std::clamp(jd, start, end) - start) / step);
        return std::min(std::size_t(k), sky.frames.size() - 1);
    };
    const auto frameJd = [&](std::size_t k) { return sky.frames[k].utJd; };

    // Within a night the comet follows the two-body orbit that touches its
    // perturbed path in the middle of the window.
    std::optional<precise::CometOrbit> osculating;
    const precise::CometOrbit* orbit = &*comet.orbit;
    if (orbit->model() == precise::OrbitModel::Perturbed) {
        const double middleTt = precise::ttOfUt(0.5 * (start + end));
        if (std::fabs(middleTt - comet.pathFromTtJd) > PATH_RESTART_DAYS) {
            auto continued = orbit->continuedFrom(middleTt, comet.planets);
            if (!continued) {
                comet.hint.reset();
                comet.unplaced = true;
                return std::nullopt;
            }
            comet.orbit = std::move(continued);
            comet.pathFromTtJd = middleTt;
            orbit = &*comet.orbit;
        }
        osculating = orbit->osculatingAt(middleTt);
        if (!osculating) {
            comet.hint.reset();
            comet.unplaced = true;
            return std::nullopt;
        }
        orbit = &*osculating;
    }
    const auto seenAt = [&](std::size_t k) { return precise::cometSeen(*orbit, sky.frames[k]); };

    // The first instant: the culmination foreseen from the last night, when
    // it falls in the window, else the end nearer to it; on a first night
    // the middle.
    double firstJd = 0.5 * (start + end);
    if (comet.hint) {
        const PreciseHint& h = *comet.hint;
        const double rate = h.rateDegPerDay.value_or(0.0);
        const auto hourAngleAt = [&](double jd) {
            return wrap180(siderealAngleDeg(jd) - (h.trailDeg + rate * (jd - h.utJd)));
        };
        const double foreseen = firstJd - hourAngleAt(firstJd) / (SIDEREAL_DEG_PER_DAY - rate);
        if (foreseen >= start - CULMINATION_MARGIN_DAYS && foreseen <= end + CULMINATION_MARGIN_DAYS)
            firstJd = foreseen;
        else
            firstJd = std::fabs(hourAngleAt(start)) < std::fabs(hourAngleAt(end)) ? start : end;
    }
    const std::size_t firstFrame = nearest(firstJd);
    const auto first = seenAt(firstFrame);
    if (!first) {
        comet.hint.reset();
        comet.unplaced = true;
        return std::nullopt;
    }
    // The trail and its rate for the next night.
    {
        PreciseHint next;
        next.utJd = frameJd(firstFrame);
        next.trailDeg = wrap360(siderealAngleDeg(next.utJd) - first->hourAngleDeg);
        if (comet.hint) {
            const double span = next.utJd - comet.hint->utJd;
            if (span > RATE_MIN_SPAN_DAYS && span <= RATE_SPAN_DAYS)
                next.rateDegPerDay = wrap180(next.trailDeg - comet.hint->trailDeg) / span;
            else if (span <= RATE_SPAN_DAYS)
                next.rateDegPerDay = comet.hint->rateDegPerDay;
        }
        comet.hint = next;
    }
    const double rate = comet.hint->rateDegPerDay.value_or(0.0);
    const double turning = SIDEREAL_DEG_PER_DAY - rate;  // the hour angle's rate, degrees a day

    const orbit::CometElements& elements = comet.elements;
    if (limits.limitMagnitude) {
        const auto m = magnitudeOf(elements, *first);
        if (!m) return std::nullopt;
        if (*m > *limits.limitMagnitude + MAGNITUDE_MARGIN) return std::nullopt;
    }
    const double highestPossible = 90.0 - std::fabs(latitudeDeg - declinationOf(*first, latitudeDeg));
    if (highestPossible < limits.minAltitudeDeg - DECLINATION_MARGIN_DEG) return std::nullopt;

    // The altitude falls with the hour angle on either side of the upper
    // culmination, so the highest moment is a culmination inside the
    // window or else the end of the window nearer to one.
    std::optional<Moment> best;
    const auto consider = [&](const Moment& m) {
        if (!best || m.altitudeDeg > best->altitudeDeg) best = m;
    };
    const double firstHourAngle = wrap180(first->hourAngleDeg);
    const double foreseen = frameJd(firstFrame) - firstHourAngle / turning;
    const double period = 360.0 / turning;
    for (const double shift : {0.0, -period, period}) {
        const double around = foreseen + shift;
        if (around < start - CULMINATION_MARGIN_DAYS || around > end + CULMINATION_MARGIN_DAYS) continue;
        // Evaluated at the frame nearest the culmination, carried to it by
        // the Earth's turning (minutes, in which the comet's own motion and
        // its parallax change its declination by a fraction of an arcsecond).
        std::size_t k = nearest(around);
        std::optional<precise::BodyView> view = k == firstFrame ? first : seenAt(k);
        for (int pass = 0; pass < 2 && view; ++pass) {
            const double culmination = frameJd(k) - wrap180(view->hourAngleDeg) / turning;
            const std::size_t closer = nearest(culmination);
            if (closer == k) break;
            k = closer;
            view = seenAt(k);
        }
        if (!view) return std::nullopt;
        const double culmination = frameJd(k) - wrap180(view->hourAngleDeg) / turning;
        if (culmination < start || culmination > end) continue;
        const double declinationDeg = declinationOf(*view, latitudeDeg);
        const double geometric = 90.0 - std::fabs(latitudeDeg - declinationDeg);
        consider({culmination, geometric + precise::standardRefractionDeg(geometric),
                  declinationDeg < latitudeDeg ? 180.0 : 0.0, *view});
    }
    if (!best) {
        const double fromStart = std::fabs(wrap180(firstHourAngle + turning * (start - frameJd(firstFrame))));
        const double fromEnd = std::fabs(wrap180(firstHourAngle + turning * (end - frameJd(firstFrame))));
        for (const std::size_t k : {std::size_t(0), sky.frames.size() - 1}) {
            const double own = k == 0 ? fromStart : fromEnd;
            const double other = k == 0 ? fromEnd : fromStart;
            if (own > other + END_CHOICE_DEG) continue;
            const auto view = k == firstFrame ? first : seenAt(k);
            if (!view) return std::nullopt;
            consider({frameJd(k), view->altitudeDeg, view->azimuthDeg, *view});
        }
    }
    if (!best || !(best->altitudeDeg > limits.minAltitudeDeg)) return std::nullopt;

    PreciseBest found;
    found.night = sky.night;
    found.bestJd = best->jd;
    found.altitudeDeg = float(best->altitudeDeg);
    found.azimuthDeg = float(best->azimuthDeg);
    found.magnitude = magnitudeOf(elements, best->view);
    if (limits.limitMagnitude && !(found.magnitude && *found.magnitude < *limits.limitMagnitude)) return std::nullopt;
    found.nightOrbit = *orbit;
    return found;
}

std::optional<NightSighting> preciseSighting(const PreciseComet& comet, const PreciseBest& best,
                                             precise::SkyFrames& frames) {
    if (!best.nightOrbit) return std::nullopt;
    const precise::SkyFrame frame = frames.at(best.bestJd);
    const auto view = precise::cometSeen(*best.nightOrbit, frame);
    if (!view) return std::nullopt;
    const precise::BodyView sun = precise::sunSeen(frame);
    const precise::BodyView moon = precise::moonSeen(frame);
    orbit::CometPlace place;
    place.earthDistance = float(view->distanceAu);
    place.sunDistance = float(view->sunDistanceAu);
    place.geometry = {view->fromSunAu, view->fromObserverAu, sun.fromObserverAu};
    const auto aspect = orbit::cometAspect(comet.elements, place);
    if (!aspect) return std::nullopt;

    NightSighting sighting;
    sighting.night = best.night;
    sighting.bestJd = best.bestJd;
    sighting.altitudeDeg = float(view->altitudeDeg);
    sighting.azimuthDeg = float(view->azimuthDeg);
    sighting.magnitude = magnitudeOf(comet.elements, *view);
    sighting.elongationDeg = aspect->elongationDeg;
    sighting.constellation = aspect->constellation;
    // The Moon's lit part from the angle Sun-Moon-observer.
    const double cosPhase = std::cos(angleBetweenDeg(moon.fromSunAu, moon.fromObserverAu) * DEG);
    const double percent = std::nearbyint(50.0 * (1.0 + cosPhase));
    sighting.moonDistanceDeg = angleBetweenDeg(moon.fromObserverAu, view->fromObserverAu);
    if (!std::isfinite(percent) || !std::isfinite(sighting.moonDistanceDeg)) return std::nullopt;
    sighting.moonPercent = int(std::clamp(percent, 0.0, 100.0));
    return sighting;
}

}  // namespace survey
