#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "precise/crossings.hpp"

namespace {

constexpr double TWO_PI = 2.0 * 3.14159265358979323846;
constexpr double GRID = 1.0 / 12.0;  // the day series' two hours
constexpr double TOLERANCE_DAYS = 1e-6;

std::vector<precise::Sample> sampled(const precise::TimeFunction& f, double from, double to) {
    std::vector<precise::Sample> samples;
    for (double t = from; t <= to + 1e-12; t += GRID) samples.push_back({t, f(t)});
    return samples;
}

// A daily altitude curve: amplitude and mean in degrees, culminating at `peak` (days).
precise::TimeFunction dailyCurve(double amplitude, double mean, double peak) {
    return [=](double t) -> std::optional<double> { return mean + amplitude * std::cos(TWO_PI * (t - peak)); };
}

TEST(ThresholdCrossings, RisingAndSettingOfADailyCurve) {
    // 30 degrees of swing about -10: crossings where cos = 1/3, known exactly.
    const auto f = dailyCurve(30, -10, 0.4);
    const auto found = precise::crossingsOf(sampled(f, 0, 1), f, TOLERANCE_DAYS);
    ASSERT_EQ(found.crossings.size(), 2u);
    const double half = std::acos(1.0 / 3.0) / TWO_PI;
    EXPECT_NEAR(found.crossings[0].jd, 0.4 - half, 2 * TOLERANCE_DAYS);
    EXPECT_TRUE(found.crossings[0].rising);
    EXPECT_NEAR(found.crossings[1].jd, 0.4 + half, 2 * TOLERANCE_DAYS);
    EXPECT_FALSE(found.crossings[1].rising);
    EXPECT_FALSE(found.failed);
}

TEST(ThresholdCrossings, AGrazingPassBetweenSamplesIsFoundAndANearMissIsNot) {
    // The Sun's depth at Tromso in April: about 34 degrees of swing, and a
    // pass 0.13 degree beyond the threshold for some 50 minutes, peaking
    // between two samples; then the same pass falling 0.01 degree short.
    for (double peak : {0.3712, 0.40, 0.4166}) {
        const auto grazing = dailyCurve(34.4, 0.13 - 34.4, peak);
        const auto found = precise::crossingsOf(sampled(grazing, 0, 1), grazing, TOLERANCE_DAYS);
        ASSERT_EQ(found.crossings.size(), 2u) << peak;
        const double half = std::acos(1.0 - 0.13 / 34.4) / TWO_PI;
        EXPECT_NEAR((found.crossings[1].jd - found.crossings[0].jd) * 1440.0, 2 * half * 1440.0, 0.01) << peak;
        const auto shortOfIt = dailyCurve(34.4, -0.01 - 34.4, peak);
        EXPECT_TRUE(precise::crossingsOf(sampled(shortOfIt, 0, 1), shortOfIt, TOLERANCE_DAYS).crossings.empty());
    }
}

TEST(ThresholdCrossings, AValueThatCannotBeComputedIsReportedNotInvented) {
    const auto f = dailyCurve(30, -10, 0.4);
    auto samples = sampled(f, 0, 1);
    samples[5].value.reset();
    const auto found = precise::crossingsOf(samples, f, TOLERANCE_DAYS);
    EXPECT_TRUE(found.failed);
    for (const auto& c : found.crossings) EXPECT_TRUE(std::isfinite(c.jd));
}

}  // namespace
