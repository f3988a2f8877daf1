#include "console/channels.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using console::Mode;
using console::Value;
using console::ValueType;

class ChannelFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("cometeph-ch-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        console::closeAllChannels();
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    static std::string contents(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write(const std::string& name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }
    fs::path dir_, old_;
};

TEST_F(ChannelFiles, RecordLineEndsWithCarriageReturnLineFeed) {
    ASSERT_TRUE(console::openChannel(1, "NOCTAVIR.DAT", Mode::Write));
    ASSERT_TRUE(console::writeRecord(
        1, {Value(73.5f), Value(45.5f), Value(1.0f), Value(std::string("Hilltop")), Value(1.0f)}));
    ASSERT_TRUE(console::closeChannel(1));
    EXPECT_EQ(contents("NOCTAVIR.DAT"), "73.5,45.5,1,\"Hilltop\",1\r\n");
}

TEST_F(ChannelFiles, ItemsAreSeparatedByCommasOrEitherLineEnd) {
    write("items.txt", "\"Hill, top\",  2.5\r\n-3\n  Name with blanks  \n7");
    ASSERT_TRUE(console::openChannel(5, "items.txt", Mode::Read));
    EXPECT_EQ(std::get<std::string>(*console::readItem(5, ValueType::Text)), "Hill, top");
    EXPECT_EQ(std::get<float>(*console::readItem(5, ValueType::Single)), 2.5f);
    EXPECT_EQ(std::get<double>(*console::readItem(5, ValueType::Double)), -3.0);
    EXPECT_EQ(std::get<std::string>(*console::readItem(5, ValueType::Text)), "Name with blanks");
    EXPECT_EQ(std::get<float>(*console::readItem(5, ValueType::Single)), 7.0f);
    EXPECT_FALSE(console::readItem(5, ValueType::Single).has_value());  // past the end
}

TEST_F(ChannelFiles, TextWhereANumberBelongsIsAFailedRead) {
    write("bad.txt", "Hilltop,45\n");
    ASSERT_TRUE(console::openChannel(1, "bad.txt", Mode::Read));
    EXPECT_FALSE(console::readItem(1, ValueType::Single).has_value());
}

TEST_F(ChannelFiles, EndlessItemIsAFailedReadNotAHang) {
    write("endless.txt", std::string(200000, 'x'));
    ASSERT_TRUE(console::openChannel(1, "endless.txt", Mode::Read));
    EXPECT_FALSE(console::readItem(1, ValueType::Text).has_value());
    if (fs::exists("/dev/zero")) {
        ASSERT_TRUE(console::openChannel(5, "/dev/zero", Mode::Read));
        EXPECT_FALSE(console::readItem(5, ValueType::Text).has_value());
    }
}

TEST_F(ChannelFiles, MissingFileCannotBeOpenedForReading) {
    EXPECT_FALSE(console::openChannel(5, "nothing-here.txt", Mode::Read));
    EXPECT_FALSE(console::openChannel(4, "no-such-dir/report.txt", Mode::Write));
    EXPECT_NE(console::describeError(console::lastError()).find("no-such-dir/report.txt"),
              std::string::npos);
}

TEST_F(ChannelFiles, AbandonedRunLeavesFilesAsTheyWere) {
    write("old.txt", "old report\r\n");
    ASSERT_TRUE(console::openChannel(4, "old.txt", Mode::Write));
    ASSERT_TRUE(console::openChannel(5, "new.txt", Mode::Write));
    console::abandonAllChannels();
    EXPECT_EQ(contents("old.txt"), "old report\r\n");  // not emptied before the first line
    EXPECT_FALSE(fs::exists("new.txt"));                // created by the run, removed
}

TEST_F(ChannelFiles, WriteFailureIsReported) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    ASSERT_TRUE(console::openChannel(4, "/dev/full", Mode::Write));
    bool ok = console::printItems(4, std::string(10000, 'x'), true);
    ok = console::closeChannel(4) && ok;
    EXPECT_FALSE(ok);
    EXPECT_NE(console::describeError(console::lastError()).find("/dev/full"), std::string::npos);
}

TEST_F(ChannelFiles, PrinterIsTheSpoolerOnPath) {
    // A stand-in spooler that copies what it receives.
    write("lp", "#!/bin/sh\ncat > \"$(dirname \"$0\")/printed.txt\"\n");
    fs::permissions("lp", fs::perms::owner_all);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (dir_.string() + ":" + oldPath).c_str(), 1);
    ASSERT_TRUE(console::openChannel(2, "LPT1:", Mode::Write));
    ASSERT_TRUE(console::printItems(2, "line", true));
    ASSERT_TRUE(console::closeChannel(2));
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(contents("printed.txt"), "line\r\n");
}

TEST_F(ChannelFiles, PrinterMissingOrFailingAtOnceIsReported) {
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", dir_.string().c_str(), 1);
    EXPECT_FALSE(console::openChannel(2, "LPT1:", Mode::Write));
    write("lp", "#!/bin/sh\nexit 1\n");
    fs::permissions("lp", fs::perms::owner_all);
    EXPECT_FALSE(console::openChannel(2, "LPT1:", Mode::Write));
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_NE(console::describeError(console::lastError()).find("printer"), std::string::npos);
}

// A named pipe with nobody at the other end: reading finds nothing and
// writing fails, instead of the opening waiting for ever.
TEST_F(ChannelFiles, NamedPipeWithoutAPartnerNeitherWaits) {
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    if (console::openChannel(5, "pipe", Mode::Read)) {
        EXPECT_FALSE(console::readItem(5, ValueType::Text).has_value());
        console::closeChannel(5);
    }
    EXPECT_FALSE(console::openChannel(4, "pipe", Mode::Write));
}

// Device names mean the devices only on the printer and screen channels; on
// the file channels they are plain file names.
TEST_F(ChannelFiles, DeviceNamesOnFileChannelsAreFiles) {
    write("lp", "#!/bin/sh\ncat > \"$(dirname \"$0\")/printed.txt\"\n");
    fs::permissions("lp", fs::perms::owner_all);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (dir_.string() + ":" + oldPath).c_str(), 1);
    ASSERT_TRUE(console::openChannel(4, "LPT1:", Mode::Write));
    ASSERT_TRUE(console::printItems(4, "report", true));
    ASSERT_TRUE(console::closeChannel(4));
    ASSERT_TRUE(console::openChannel(5, "CONS:", Mode::Write));
    ASSERT_TRUE(console::printItems(5, "elements", true));
    ASSERT_TRUE(console::closeChannel(5));
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_FALSE(fs::exists("printed.txt"));
    EXPECT_EQ(contents("LPT1:"), "report\r\n");
    EXPECT_EQ(contents("CONS:"), "elements\r\n");
    fs::remove("CONS:");
    EXPECT_FALSE(console::openChannel(5, "CONS:", Mode::Read));  // no such file now
}

}  // namespace
