#include "precise/planet_ephemeris.hpp"

#include <algorithm>
#include <cmath>

#include <erfa.h>

#include "numeric/degree_trig.hpp"
#include "precise/giant_planets_de405.hpp"
#include "precise/state_vector.hpp"

namespace precise {

namespace {

constexpr double SPAN_DAYS = 32.0;
constexpr int COEFFICIENTS = 13;  // degree 12: Mercury to 1e-11 of its distance over a span
// the theory's years, 1000 and 3000 AD
constexpr double FIRST_JD = 2086302.5;
constexpr double LAST_JD = 2816787.5;
// DE405's ratios of the Sun's mass to each planet's (with its moons)
constexpr std::array<double, PLANET_COUNT> SUN_OVER_PLANET = {6023600.0,  408523.71, 328900.56, 3098708.0,
                                                              1047.3486, 3497.898,  22902.98,  19412.24};

// A giant planet's place from DE405 where the series cover the whole span
// [fromJd, toJd] (a fit that mixed the two sources would carry the step
// between them into its curve).
bool giantPlanetAt(int planet, double jd, double fromJd, double toJd, double place[3]) {
    for (const GiantPlanetSeries& g : GIANT_PLANETS_DE405) {
        if (g.planet != planet) continue;
        const double lastJd = g.firstJd + g.spans * g.spanDays;
        if (!(fromJd >= g.firstJd && toJd <= lastJd)) return false;
        const double offset = jd - g.firstJd;
        const int span = std::min(int(offset / g.spanDays), g.spans - 1);
        const double x = 2.0 * (offset - span * g.spanDays) / g.spanDays - 1.0;
        for (int axis = 0; axis < 3; ++axis) {
            const double* c = g.series + (std::size_t(span) * 3 + std::size_t(axis)) * std::size_t(g.coefficients);
            double b1 = 0.0, b2 = 0.0;
            for (int k = g.coefficients - 1; k >= 1; --k) {
                const double b = 2.0 * x * b1 - b2 + c[k];
                b2 = b1;
                b1 = b;
            }
            place[axis] = x * b1 - b2 + c[0];
        }
        return true;
    }
    return false;
}

}  // namespace

struct PlanetEphemeris::Span {
    double startJd = 0;
    // coefficients[planet][axis][k]
    std::array<std::array<std::array<double, COEFFICIENTS>, 3>, PLANET_COUNT> coefficients{};

    bool holds(double jd) const { return jd >= startJd && jd < startJd + SPAN_DAYS; }

    PlanetPlaces evaluate(double jd) const {
        const double x = 2.0 * (jd - startJd) / SPAN_DAYS - 1.0;
        PlanetPlaces places{};
        for (int p = 0; p < PLANET_COUNT; ++p) {
            for (int axis = 0; axis < 3; ++axis) {
                // Clenshaw's recurrence
                const auto& c = coefficients[p][axis];
                double b1 = 0.0, b2 = 0.0;
                for (int k = COEFFICIENTS - 1; k >= 1; --k) {
                    const double b = 2.0 * x * b1 - b2 + c[k];
                    b2 = b1;
                    b1 = b;
                }
                places[p][axis] = x * b1 - b2 + 0.5 * c[0];
            }
        }
        return places;
    }
};

PlanetEphemeris::PlanetEphemeris(const std::array<double, PLANET_COUNT>& gm) : gm_(gm) {}
PlanetEphemeris::~PlanetEphemeris() = default;

std::shared_ptr<const PlanetEphemeris> PlanetEphemeris::make() {
    std::array<double, PLANET_COUNT> gm{};
    for (int p = 0; p < PLANET_COUNT; ++p) gm[p] = SUN_GM / SUN_OVER_PLANET[p];
    return std::make_shared<const PlanetEphemeris>(gm);
}

std::shared_ptr<const PlanetEphemeris> PlanetEphemeris::weightless() {
    return std::make_shared<const PlanetEphemeris>(std::array<double, PLANET_COUNT>{});
}

const PlanetEphemeris::Span* PlanetEphemeris::spanAt(double jd) const {
    if (!(jd >= FIRST_JD && jd < LAST_JD)) return nullptr;
    const long index = long(std::floor((jd - FIRST_JD) / SPAN_DAYS));
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = spans_.find(index);
        if (found != spans_.end()) return found->second.get();
    }
    // Fitted outside the lock: the theory at the Chebyshev nodes of the
    // span, turned into the series' coefficients.
    auto span = std::make_unique<Span>();
    span->startJd = FIRST_JD + double(index) * SPAN_DAYS;
    std::array<std::array<std::array<double, COEFFICIENTS>, 3>, PLANET_COUNT> atNodes{};
    for (int j = 0; j < COEFFICIENTS; ++j) {
        const double node = std::cos(numeric::PI * (double(j) + 0.5) / COEFFICIENTS);
        const double t = span->startJd + 0.5 * SPAN_DAYS * (node + 1.0);
        for (int p = 0; p < PLANET_COUNT; ++p) {
            double pv[2][3];
            if (!giantPlanetAt(p + 1, t, span->startJd, span->startJd + SPAN_DAYS, pv[0]) &&
                eraPlan94(t, 0.0, p + 1, pv) > 1)
                return nullptr;
            for (int axis = 0; axis < 3; ++axis) atNodes[p][axis][j] = pv[0][axis];
        }
    }
    for (int p = 0; p < PLANET_COUNT; ++p)
        for (int axis = 0; axis < 3; ++axis)
            for (int k = 0; k < COEFFICIENTS; ++k) {
                double sum = 0.0;
                for (int j = 0; j < COEFFICIENTS; ++j)
                    sum += atNodes[p][axis][j] * std::cos(numeric::PI * double(k) * (double(j) + 0.5) / COEFFICIENTS);
                span->coefficients[p][axis][k] = 2.0 * sum / COEFFICIENTS;
            }
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto [where, inserted] = spans_.emplace(index, std::move(span));
    return where->second.get();
}

std::optional<PlanetPlaces> PlanetEphemeris::placesAt(double jd, const Span*& hint) const {
    if (!hint || !hint->holds(jd)) {
        const Span* span = spanAt(jd);
        if (!span) return std::nullopt;
        hint = span;
    }
    return hint->evaluate(jd);
}

std::optional<PlanetPlaces> PlanetEphemeris::placesAt(double jd) const {
    const Span* hint = nullptr;
    return placesAt(jd, hint);
}

}  // namespace precise
