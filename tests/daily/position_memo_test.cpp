#include "daily/position_memo.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace daily {
namespace {

// A source that counts what it is asked and has no solution on odd days.
struct CountingSource {
    std::vector<double> asked;
    PositionMemo::Source source() {
        return [this](const civil::Date& instant) -> std::optional<orbit::CometPlace> {
            asked.push_back(instant.day);
            if (int(instant.day) % 2 == 1) return std::nullopt;
            orbit::CometPlace place;
            place.raHours = float(instant.day);
            return place;
        };
    }
};

TEST(PositionMemo, EachInstantIsComputedOnceAndAnsweredAsTheSourceDid) {
    CountingSource counting;
    const PositionMemo::Source source = counting.source();
    PositionMemo memo;
    const civil::Date a{.year = 1990, .month = 2, .day = 24.0}, b{.year = 1990, .month = 2, .day = 25.5};
    for (int round = 0; round < 3; ++round) {
        const auto first = memo.at(source, a);
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->raHours, 24.0f);
        EXPECT_FALSE(memo.at(source, b).has_value());  // no solution is remembered too
    }
    EXPECT_EQ(counting.asked, (std::vector<double>{24.0, 25.5}));
    // Another month or a negative zero is another instant.
    memo.at(source, {.year = 1990, .month = 3, .day = 24.0});
    memo.at(source, {.year = 1990, .month = 1, .day = 0.0});
    memo.at(source, {.year = 1990, .month = 1, .day = -0.0});
    EXPECT_EQ(counting.asked.size(), 5u);
}

TEST(PositionMemo, OldInstantsMakeRoomForNewOnes) {
    CountingSource counting;
    const PositionMemo::Source source = counting.source();
    PositionMemo memo;
    // Many days' instants one after another: each asked for once, and an
    // instant long past is computed again rather than answered wrongly.
    for (int day = 0; day < 40; ++day) memo.at(source, {.year = 1990, .month = 1, .day = double(2 * day)});
    EXPECT_EQ(counting.asked.size(), 40u);
    const auto again = memo.at(source, {.year = 1990, .month = 1, .day = 0.0});
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->raHours, 0.0f);
    EXPECT_EQ(counting.asked.size(), 41u);
}

}  // namespace
}  // namespace daily
