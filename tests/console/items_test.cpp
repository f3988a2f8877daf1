// The items of the program's own files read from their text.
#include "console/items.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using console::ItemFailure;
using console::ItemReader;
using console::Value;
using console::ValueType;

Value valueOf(const console::ItemRead& read) {
    EXPECT_TRUE(std::holds_alternative<Value>(read));
    return std::holds_alternative<Value>(read) ? std::get<Value>(read) : Value();
}

TEST(Items, SeparatedByCommasOrEitherLineEnd) {
    ItemReader items("1.5, -2\r\n\"Mont, Blanc\"junk,0\n7%\n%1234567.0\r\n");
    EXPECT_EQ(std::get<double>(valueOf(items.next(ValueType::Double))), 1.5);
    EXPECT_EQ(std::get<float>(valueOf(items.next(ValueType::Single))), -2.0f);
    // A quoted text keeps its comma; what follows the closing quote is dropped.
    EXPECT_EQ(std::get<std::string>(valueOf(items.next(ValueType::Text))), "Mont, Blanc");
    EXPECT_EQ(std::get<float>(valueOf(items.next(ValueType::Single))), 0.0f);
    EXPECT_EQ(std::get<ItemFailure>(items.next(ValueType::Double)), ItemFailure::NotANumber);  // "7%"
    // A number too wide for its picture reads back from behind the mark.
    EXPECT_EQ(std::get<double>(valueOf(items.next(ValueType::Double))), 1234567.0);
    EXPECT_EQ(std::get<ItemFailure>(items.next(ValueType::Text)), ItemFailure::EndOfText);
}

// What a device or a damaged file may hold: a failed read, never a hang.
TEST(Items, EndlessBlanksOrItemsAreFailedReads) {
    const struct {
        std::string text;
        ItemFailure failure;
        const char* words;
    } cases[] = {
        {"", ItemFailure::EndOfText, "end of file"},
        {std::string(70000, '\n'), ItemFailure::NoItem, "no item"},
        {std::string(70000, '\0'), ItemFailure::TooLong, "item too long"},
        {"north", ItemFailure::NotANumber, "not a number"},
    };
    for (const auto& c : cases) {
        ItemReader items(c.text);
        const auto read = items.next(ValueType::Double);
        ASSERT_TRUE(std::holds_alternative<ItemFailure>(read)) << c.words;
        EXPECT_EQ(std::get<ItemFailure>(read), c.failure) << c.words;
        EXPECT_EQ(console::itemFailureText(c.failure), c.words);
    }
}

}  // namespace
