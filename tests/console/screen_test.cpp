#include "console/screen.hpp"

#include <gtest/gtest.h>

namespace {

using console::ValueType;

TEST(Questions, RefusedAnswerIsAskedAgainWithPrompt) {
    console::useTestConsole("1992,4\n1992,4,1.5,7\n1992, 4 ,1.5\n");
    auto v = console::ask("Perihelion date (YYYY,M,D)",
                          {ValueType::Single, ValueType::Single, ValueType::Double});
    EXPECT_EQ(std::get<double>(v[2]), 1.5);
    EXPECT_EQ(console::takeTestOutput(),
              "Perihelion date (YYYY,M,D)? 1992,4\n"
              "Redo from start\n"
              "Perihelion date (YYYY,M,D)? 1992,4,1.5,7\n"
              "Redo from start\n"
              "Perihelion date (YYYY,M,D)? 1992, 4 ,1.5\n");
}

TEST(Questions, SameLineAnswerIsFollowedByTheNextPrompt) {
    console::useTestConsole("W\r\n73,34,5\r\n");
    EXPECT_EQ(console::askText("Longitude: W or E", true), "W");
    console::ask("      (ddd,mm,ss)", {ValueType::Single, ValueType::Single, ValueType::Single});
    EXPECT_EQ(console::takeTestOutput(), "Longitude: W or E? W      (ddd,mm,ss)? 73,34,5\n");
}

TEST(Questions, UnquotedCommaInANameIsRefused) {
    console::useTestConsole("Hill, top\n\"Hill, top\"\n");
    EXPECT_EQ(console::askText("Location"), "Hill, top");
    EXPECT_EQ(console::takeTestOutput(),
              "Location? Hill, top\nRedo from start\nLocation? \"Hill, top\"\n");
}

TEST(Questions, EndOfInputEndsTheRunWithStatusOne) {
    EXPECT_EXIT(
        {
            console::useTestConsole("");
            console::askText("Location");
        },
        ::testing::ExitedWithCode(1), "");
}

TEST(Screen, CursorMovesWriteNoControlSequencesOffTerminal) {
    console::useTestConsole("x");
    console::print("   Printing...");
    console::moveCursor(16, 40);
    console::print("1992");
    console::clearScreen();
    console::beep();
    console::waitKey();
    console::waitKey();  // at the end of input it returns at once
    console::moveCursor(24, 1);
    console::print("End of program.");
    EXPECT_EQ(console::takeTestOutput(),
              "   Printing...\n" + std::string(39, ' ') + "1992\nEnd of program.");
}

}  // namespace
