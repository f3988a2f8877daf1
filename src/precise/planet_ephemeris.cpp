#include "precise/planet_ephemeris.hpp"

#include <algorithm>
#include <cmath>

#include <erfa.h>

#include "numeric/degree_trig.hpp"
#include "precise/giant_planets_de405.hpp"
#include "precise/state_vector.hpp"

namespace precise {

namespace {

constexpr double SPAN_DAYS = 16.0;
constexpr int COEFFICIENTS = 13;  // fitted at 13 nodes
// terms kept of each planet's series: enough for 1e-9 of its distance over
// a span, a ten-thousandth of the theory's own error (Mercury's eccentric
// orbit needs all; the giants' places from DE405 carry the Sun's sway, 3e-6
// AU at the Earth's period, which five terms still hold to 1e-12 AU)
constexpr std::array<int, PLANET_COUNT> TERMS = {13, 7, 7, 6, 5, 5, 5, 5};
// the theory's years, 1000 and 3000 AD; the spans begin where DE405's
// series do, so that no span straddles the step between two of theirs
constexpr double FIRST_JD = 2086296.5;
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
    std::array<std::array<double, COEFFICIENTS>, 3> sunAcceleration{};

    bool holds(double jd) const { return jd >= startJd && jd < startJd + SPAN_DAYS; }

    std::array<double, COEFFICIENTS> polynomials(double jd) const {
        const double x = 2.0 * (jd - startJd) / SPAN_DAYS - 1.0;
        std::array<double, COEFFICIENTS> t{};
        t[0] = 0.5;  // the first coefficient counts half
        t[1] = x;
        double previous = 1.0;
        for (int k = 2; k < COEFFICIENTS; ++k) {
            const double next = 2.0 * x * t[k - 1] - previous;
            previous = t[k - 1];
            t[k] = next;
        }
        return t;
    }

    Pull evaluate(double jd) const {
        // the Chebyshev polynomials once for all planets
        const auto t = polynomials(jd);
        Pull pull{};
        PlanetPlaces& places = pull.places;
        for (int p = 0; p < PLANET_COUNT; ++p) {
            for (int axis = 0; axis < 3; ++axis) {
                const auto& c = coefficients[p][axis];
                double sum = 0.0;
                for (int k = 0; k < TERMS[p]; ++k) sum += c[k] * t[k];
                places[p][axis] = sum;
            }
        }
        for (int axis = 0; axis < 3; ++axis) {
            double sum = 0.0;
            for (int k = 0; k < COEFFICIENTS; ++k) sum += sunAcceleration[axis][k] * t[k];
            pull.sunAcceleration[axis] = sum;
        }
        return pull;
    }
};

namespace {
const std::size_t SPAN_COUNT = std::size_t((LAST_JD - FIRST_JD) / SPAN_DAYS) + 1;
}

PlanetEphemeris::PlanetEphemeris(const std::array<double, PLANET_COUNT>& gm)
    : gm_(gm), spans_(new std::atomic<const Span*>[SPAN_COUNT]) {
    for (std::size_t i = 0; i < SPAN_COUNT; ++i) spans_[i].store(nullptr, std::memory_order_relaxed);
}

PlanetEphemeris::~PlanetEphemeris() {
    for (std::size_t i = 0; i < SPAN_COUNT; ++i) delete spans_[i].load(std::memory_order_relaxed);
}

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
    const std::size_t index = std::size_t(std::floor((jd - FIRST_JD) / SPAN_DAYS));
    if (index >= SPAN_COUNT) return nullptr;
    if (const Span* made = spans_[index].load(std::memory_order_acquire)) return made;
    // The theory at the Chebyshev nodes of the span, turned into the
    // series' coefficients.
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
    std::array<std::array<double, COEFFICIENTS>, 3> sunAtNodes{};
    for (int j = 0; j < COEFFICIENTS; ++j)
        for (int p = 0; p < PLANET_COUNT; ++p) {
            const double r = std::sqrt(atNodes[p][0][j] * atNodes[p][0][j] + atNodes[p][1][j] * atNodes[p][1][j] +
                                       atNodes[p][2][j] * atNodes[p][2][j]);
            for (int axis = 0; axis < 3; ++axis) sunAtNodes[axis][j] += gm_[p] * atNodes[p][axis][j] / (r * r * r);
        }
    const auto fit = [](const std::array<double, COEFFICIENTS>& values, std::array<double, COEFFICIENTS>& into) {
        for (int k = 0; k < COEFFICIENTS; ++k) {
            double sum = 0.0;
            for (int j = 0; j < COEFFICIENTS; ++j)
                sum += values[j] * std::cos(numeric::PI * double(k) * (double(j) + 0.5) / COEFFICIENTS);
            into[k] = 2.0 * sum / COEFFICIENTS;
        }
    };
    for (int axis = 0; axis < 3; ++axis) {
        for (int p = 0; p < PLANET_COUNT; ++p) fit(atNodes[p][axis], span->coefficients[p][axis]);
        fit(sunAtNodes[axis], span->sunAcceleration[axis]);
    }
    const Span* expected = nullptr;
    if (spans_[index].compare_exchange_strong(expected, span.get(), std::memory_order_acq_rel)) return span.release();
    return expected;  // another thread made it first
}

std::optional<PlanetEphemeris::Pull> PlanetEphemeris::pullAt(double jd, const Span*& hint) const {
    if (!hint || !hint->holds(jd)) {
        const Span* span = spanAt(jd);
        if (!span) return std::nullopt;
        hint = span;
    }
    return hint->evaluate(jd);
}

std::optional<PlanetPlaces> PlanetEphemeris::placesAt(double jd, const Span*& hint) const {
    const auto pull = pullAt(jd, hint);
    if (!pull) return std::nullopt;
    return pull->places;
}

std::optional<PlanetPlaces> PlanetEphemeris::placesAt(double jd) const {
    const Span* hint = nullptr;
    return placesAt(jd, hint);
}

}  // namespace precise
