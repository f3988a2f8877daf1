#include "precise/perturbed_path.hpp"

#include <algorithm>
#include <cmath>

#include "precise/two_body.hpp"

namespace precise {

namespace {

using Vector = std::array<double, 3>;

constexpr int MAX_COLUMNS = 10;     // Stoermer substeps 2, 4, ... 20
constexpr int TARGET_COLUMNS = 7;   // the order the step size aims at
// The local error accepted in a step, relative to the distance and the
// speed: ten years of 2P's steps, through three perihelia, stay within
// 1.5 milliarcseconds of the exact path.
constexpr double TOLERANCE = 1e-11;
// Checkpoints at most this far apart keep the interpolation between them
// within 1e-8 AU (0.002" at 1 AU): the Sun's own sway round the solar
// system's centre of mass, in the planets' share, has Mercury's 88-day
// period (6.5e-8 AU).  Longer steps would take more work each, not less.
constexpr double MAX_STEP_DAYS = 32.0;
constexpr double MIN_STEP_DAYS = 1e-8;
// ... nor longer than this part of the time the comet takes to cross its
// own distance from the Sun, where its two-body motion turns fastest
constexpr double INTERPOLATION_CROSSING = 0.5;
// No question may make the path run without end or fill the memory: past
// this many steps in one direction (30 MB) the integration gives up.  The
// planets' two thousand years take some 23,000 steps of 32 days, and a
// sungrazer's perihelia a few hundred each.
constexpr std::size_t MAX_CHECKPOINTS = 200'000;

double norm(const Vector& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

bool finiteState(const StateVector& s) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(s.positionAu[k]) || !std::isfinite(s.velocityAuPerDay[k])) return false;
    return true;
}

}  // namespace

std::unique_ptr<PerturbedPath> PerturbedPath::start(const StateVector& atEpoch, double epochTtJd,
                                                    std::shared_ptr<const PlanetEphemeris> planets) {
    if (!finiteState(atEpoch) || !std::isfinite(epochTtJd) || !(norm(atEpoch.positionAu) > 0.0)) return nullptr;
    if (!planets) planets = PlanetEphemeris::make();
    auto path = std::unique_ptr<PerturbedPath>(new PerturbedPath());
    path->planets_ = std::move(planets);
    Vector a{};
    if (!path->acceleration(epochTtJd, atEpoch.positionAu, a)) return nullptr;
    // a first step of a small part of the time the comet takes to cross its
    // own distance; the control finds the right one within a few steps
    const double speed = norm(atEpoch.velocityAuPerDay);
    const double first = std::clamp(0.05 * norm(atEpoch.positionAu) / std::max(speed, 1e-12), 1e-4, MAX_STEP_DAYS);
    for (Direction* d : {&path->forward_, &path->backward_}) d->points.push_back({epochTtJd, atEpoch, a, {}, {}, {}});
    path->forward_.nextStepDays = first;
    path->backward_.nextStepDays = -first;
    return path;
}

bool PerturbedPath::acceleration(double t, const Vector& r, Vector& a) {
    const double rr = norm(r);
    const double sun = -SUN_GM / (rr * rr * rr);
    for (int k = 0; k < 3; ++k) a[k] = sun * r[k];
    const auto& gm = planets_->gm();
    if (std::all_of(gm.begin(), gm.end(), [](double m) { return m == 0.0; })) return std::isfinite(sun);
    const auto pull = planets_->pullAt(t, hint_);
    if (!pull) return false;
    for (int p = 0; p < PLANET_COUNT; ++p) {
        const Vector& rp = pull->places[p];
        const Vector d{rp[0] - r[0], rp[1] - r[1], rp[2] - r[2]};
        const double dd = norm(d);
        const double direct = gm[p] / (dd * dd * dd);
        for (int k = 0; k < 3; ++k) a[k] += direct * d[k];
    }
    // the frame moves with the Sun, which the planets pull too
    for (int k = 0; k < 3; ++k) a[k] -= pull->sunAcceleration[k];
    return std::isfinite(a[0]) && std::isfinite(a[1]) && std::isfinite(a[2]);
}

bool PerturbedPath::step(double t, const StateVector& s, const Vector& a0, double bigH, StateVector& out,
                         double& hNext, bool& failed) {
    failed = false;
    using Six = std::array<double, 6>;
    std::array<std::array<Six, MAX_COLUMNS>, MAX_COLUMNS> table{};
    const double scaleR = norm(s.positionAu), scaleV = norm(s.velocityAuPerDay);
    double error = 0.0;
    for (int j = 0; j < MAX_COLUMNS; ++j) {
        // Stoermer's rule with n substeps: positions from second
        // differences, the velocity at the end from the last difference.
        const int n = 2 * (j + 1);
        const double h = bigH / n;
        Vector y = s.positionAu, delta{}, a{};
        for (int k = 0; k < 3; ++k) {
            delta[k] = h * (s.velocityAuPerDay[k] + 0.5 * h * a0[k]);
            y[k] += delta[k];
        }
        for (int m = 1; m < n; ++m) {
            if (!acceleration(t + m * h, y, a)) {
                failed = true;
                return false;
            }
            for (int k = 0; k < 3; ++k) {
                delta[k] += h * h * a[k];
                y[k] += delta[k];
            }
        }
        if (!acceleration(t + bigH, y, a)) {
            failed = true;
            return false;
        }
        Six& first = table[j][0];
        for (int k = 0; k < 3; ++k) {
            first[k] = y[k];
            first[3 + k] = delta[k] / h + 0.5 * h * a[k];
        }
        // Neville's extrapolation to zero step in h^2
        for (int c = 1; c <= j; ++c) {
            const double ratio = double(n) / double(2 * (j - c + 1));
            const double divisor = ratio * ratio - 1.0;
            for (int k = 0; k < 6; ++k)
                table[j][c][k] = table[j][c - 1][k] + (table[j][c - 1][k] - table[j - 1][c - 1][k]) / divisor;
        }
        if (j < 2) continue;
        const Six& best = table[j][j];
        const Six& previous = table[j][j - 1];
        const double dr = std::sqrt((best[0] - previous[0]) * (best[0] - previous[0]) +
                                    (best[1] - previous[1]) * (best[1] - previous[1]) +
                                    (best[2] - previous[2]) * (best[2] - previous[2]));
        const double dv = std::sqrt((best[3] - previous[3]) * (best[3] - previous[3]) +
                                    (best[4] - previous[4]) * (best[4] - previous[4]) +
                                    (best[5] - previous[5]) * (best[5] - previous[5]));
        error = std::max(dr / (TOLERANCE * scaleR), dv / (TOLERANCE * scaleV));
        if (!std::isfinite(error)) break;
        // the step that would give this column's error a margin below the tolerance
        const double factor = std::clamp(0.94 * std::pow(0.65 / std::max(error, 1e-30), 1.0 / (2 * j + 1)), 0.2, 4.0);
        if (error <= 1.0) {
            for (int k = 0; k < 3; ++k) {
                out.positionAu[k] = best[k];
                out.velocityAuPerDay[k] = best[3 + k];
            }
            double next = factor;
            if (j + 1 < TARGET_COLUMNS) next = std::max(next, 1.0);
            if (j + 1 > TARGET_COLUMNS) next = std::min(next, 0.7);
            hNext = std::clamp(bigH * next, -MAX_STEP_DAYS, MAX_STEP_DAYS);
            return finiteState(out);
        }
        if (j + 1 >= TARGET_COLUMNS + 2) {
            // far from converging at the order aimed at: a shorter step
            hNext = bigH * std::min(factor, 0.5);
            return false;
        }
    }
    hNext = bigH * 0.25;
    return false;
}

std::optional<StateVector> PerturbedPath::integrate(double from, StateVector s, double to, double h) {
    double t = from;
    const double sign = to > from ? 1.0 : -1.0;
    for (std::size_t count = 0; t != to; ++count) {
        if (count > MAX_CHECKPOINTS) return std::nullopt;
        double bigH = sign * std::min(std::fabs(h), std::fabs(to - t));
        if (!(std::fabs(bigH) >= MIN_STEP_DAYS) && std::fabs(to - t) >= MIN_STEP_DAYS) return std::nullopt;
        StateVector next;
        double hNext = bigH;
        bool failed = false;
        Vector a0{};
        if (!acceleration(t, s.positionAu, a0)) return std::nullopt;
        if (step(t, s, a0, bigH, next, hNext, failed)) {
            t = std::fabs(to - (t + bigH)) < 1e-12 * std::max(1.0, std::fabs(to)) ? to : t + bigH;
            s = next;
        } else if (failed) {
            return std::nullopt;
        }
        h = hNext;
    }
    return s;
}

bool PerturbedPath::extend(Direction& d, double target) {
    const double sign = d.nextStepDays > 0.0 ? 1.0 : -1.0;
    while (sign * (target - d.points.back().ttJd) > 0.0) {
        if (d.blocked || d.points.size() >= MAX_CHECKPOINTS || std::fabs(d.nextStepDays) < MIN_STEP_DAYS) {
            d.blocked = true;
            return false;
        }
        const Checkpoint& last = d.points.back();
        StateVector next;
        double hNext = d.nextStepDays;
        bool failed = false;
        if (step(last.ttJd, last.state, last.acceleration, d.nextStepDays, next, hNext, failed)) {
            // the checkpoint with what the interpolation needs of its interval
            Checkpoint c{last.ttJd + d.nextStepDays, next, {}, {}, {}, {}};
            const auto kepler = twoBodyStep(last.state, d.nextStepDays);
            if (!kepler || !acceleration(c.ttJd, c.state.positionAu, c.acceleration)) {
                d.blocked = true;
                return false;
            }
            const double rk = norm(kepler->positionAu);
            for (int k = 0; k < 3; ++k) {
                c.offset[k] = next.positionAu[k] - kepler->positionAu[k];
                c.offsetRate[k] = next.velocityAuPerDay[k] - kepler->velocityAuPerDay[k];
                c.offsetAcceleration[k] = c.acceleration[k] + SUN_GM * kepler->positionAu[k] / (rk * rk * rk);
            }
            d.points.push_back(c);
        } else if (failed) {
            d.blocked = true;
            return false;
        }
        // and never longer than the interpolation between checkpoints holds
        const StateVector& now = d.points.back().state;
        const double crossing = INTERPOLATION_CROSSING * norm(now.positionAu) / norm(now.velocityAuPerDay);
        d.nextStepDays = std::clamp(hNext, -crossing, crossing);
    }
    return true;
}

std::optional<std::pair<const PerturbedPath::Checkpoint*, const PerturbedPath::Checkpoint*>> PerturbedPath::interval(
    double t) {
    if (!std::isfinite(t)) return std::nullopt;
    Direction& d = t >= forward_.points.front().ttJd ? forward_ : backward_;
    const double sign = &d == &forward_ ? 1.0 : -1.0;
    if (!extend(d, t)) return std::nullopt;
    // the last checkpoint not beyond t, and the next
    const auto after = std::upper_bound(d.points.begin(), d.points.end(), t, [sign](double value, const Checkpoint& c) {
        return sign * value < sign * c.ttJd;
    });
    const Checkpoint* below = &*(after - 1);
    const Checkpoint* above = after == d.points.end() ? nullptr : &*after;
    return std::make_pair(below, above);
}

std::optional<StateVector> PerturbedPath::stateAt(double t) {
    const auto found = interval(t);
    if (!found) return std::nullopt;
    const auto [from, to] = *found;
    if (from->ttJd == t || !to) return from->state;
    // two-body motion from the interval's start, and the planets' share:
    // zero with zero rate at the start, where its acceleration is the
    // planets' pull; the quintic through both ends
    const auto kepler = twoBodyStep(from->state, t - from->ttJd);
    if (!kepler) return std::nullopt;
    const double h = to->ttJd - from->ttJd;
    const double x = (t - from->ttJd) / h;
    const double x2 = x * x, x3 = x2 * x, x4 = x3 * x, x5 = x4 * x;
    // quintic Hermite basis: the start's acceleration, the end's offset,
    // rate and acceleration, and their slopes
    const double startAcceleration = 0.5 * (x2 - 3.0 * x3 + 3.0 * x4 - x5);
    const double endOffset = 10.0 * x3 - 15.0 * x4 + 6.0 * x5;
    const double endRate = -4.0 * x3 + 7.0 * x4 - 3.0 * x5;
    const double endAcceleration = 0.5 * (x3 - 2.0 * x4 + x5);
    const double startAccelerationSlope = 0.5 * (2.0 * x - 9.0 * x2 + 12.0 * x3 - 5.0 * x4);
    const double endOffsetSlope = 30.0 * x2 - 60.0 * x3 + 30.0 * x4;
    const double endRateSlope = -12.0 * x2 + 28.0 * x3 - 15.0 * x4;
    const double endAccelerationSlope = 0.5 * (3.0 * x2 - 8.0 * x3 + 5.0 * x4);
    const double rs = norm(from->state.positionAu);
    StateVector out = *kepler;
    for (int k = 0; k < 3; ++k) {
        const double startPull = from->acceleration[k] + SUN_GM * from->state.positionAu[k] / (rs * rs * rs);
        const double a0 = h * h * startPull, p1 = to->offset[k], v1 = h * to->offsetRate[k];
        const double a1 = h * h * to->offsetAcceleration[k];
        out.positionAu[k] += startAcceleration * a0 + endOffset * p1 + endRate * v1 + endAcceleration * a1;
        out.velocityAuPerDay[k] +=
            (startAccelerationSlope * a0 + endOffsetSlope * p1 + endRateSlope * v1 + endAccelerationSlope * a1) / h;
    }
    return out;
}

std::optional<StateVector> PerturbedPath::integratedTo(double t) {
    const auto found = interval(t);
    if (!found) return std::nullopt;
    const auto [below, above] = *found;
    if (below->ttJd == t || !above) return below->state;
    const bool fromBelow = std::fabs(t - below->ttJd) <= std::fabs(above->ttJd - t);
    const Checkpoint& from = fromBelow ? *below : *above;
    return integrate(from.ttJd, from.state, t, t - from.ttJd);
}

}  // namespace precise
