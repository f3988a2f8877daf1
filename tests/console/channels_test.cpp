#include "console/channels.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "../temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using console::Mode;
using console::Value;
using console::ValueType;
using test_files::fileBytes;
using test_files::writeBytes;

class ChannelFiles : public test_files::InTempDir {
protected:
    void TearDown() override {
        (void)console::closeAllChannels();
        InTempDir::TearDown();
    }
};

TEST_F(ChannelFiles, RecordLineEndsWithCarriageReturnLineFeed) {
    ASSERT_TRUE(console::openChannel(1, "NOCTAVIR.DAT", Mode::Write));
    ASSERT_TRUE(console::writeRecord(
        1, {Value(73.5f), Value(45.5f), Value(1.0f), Value(std::string("Hilltop")), Value(1.0f)}));
    ASSERT_TRUE(console::closeChannel(1));
    EXPECT_EQ(fileBytes("NOCTAVIR.DAT"), "73.5,45.5,1,\"Hilltop\",1\r\n");
}

TEST_F(ChannelFiles, ItemsAreSeparatedByCommasOrEitherLineEnd) {
    writeBytes("items.txt", "\"Hill, top\",  2.5\r\n-3\n  Name with blanks  \n7");
    ASSERT_TRUE(console::openChannel(5, "items.txt", Mode::Read));
    EXPECT_EQ(std::get<std::string>(*console::readItem(5, ValueType::Text)), "Hill, top");
    EXPECT_EQ(std::get<float>(*console::readItem(5, ValueType::Single)), 2.5f);
    EXPECT_EQ(std::get<double>(*console::readItem(5, ValueType::Double)), -3.0);
    EXPECT_EQ(std::get<std::string>(*console::readItem(5, ValueType::Text)), "Name with blanks");
    EXPECT_EQ(std::get<float>(*console::readItem(5, ValueType::Single)), 7.0f);
    EXPECT_FALSE(console::readItem(5, ValueType::Single).has_value());  // past the end
}

TEST_F(ChannelFiles, TextWhereANumberBelongsIsAFailedRead) {
    writeBytes("bad.txt", "Hilltop,45\n");
    ASSERT_TRUE(console::openChannel(1, "bad.txt", Mode::Read));
    EXPECT_FALSE(console::readItem(1, ValueType::Single).has_value());
}

TEST_F(ChannelFiles, EndlessItemIsAFailedReadNotAHang) {
    writeBytes("endless.txt", std::string(200000, 'x'));
    ASSERT_TRUE(console::openChannel(1, "endless.txt", Mode::Read));
    EXPECT_FALSE(console::readItem(1, ValueType::Text).has_value());
    if (fs::exists("/dev/zero")) {
        ASSERT_TRUE(console::openChannel(5, "/dev/zero", Mode::Read));
        EXPECT_FALSE(console::readItem(5, ValueType::Text).has_value());
    }
}

TEST_F(ChannelFiles, MissingFileCannotBeOpenedForReading) {
    EXPECT_FALSE(console::openChannel(5, "nothing-here.txt", Mode::Read));
    const console::Status opened = console::openChannel(4, "no-such-dir/report.txt", Mode::Write);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.stop().message.rfind("Cannot create \"no-such-dir/report.txt\": ", 0), 0u) << opened.stop().message;
    EXPECT_EQ(opened.stop().status, 1);
}

TEST_F(ChannelFiles, AbandonedRunLeavesFilesAsTheyWere) {
    writeBytes("old.txt", "old report\r\n");
    ASSERT_TRUE(console::openChannel(4, "old.txt", Mode::Write));
    ASSERT_TRUE(console::openChannel(5, "new.txt", Mode::Write));
    console::abandonAllChannels();
    EXPECT_EQ(fileBytes("old.txt"), "old report\r\n");  // not emptied before the first line
    EXPECT_FALSE(fs::exists("new.txt"));                // created by the run, removed
}

// A file takes its new contents only when complete, under its own name:
// a link there is replaced, not written through, and the old file's
// permissions carry over.
TEST_F(ChannelFiles, FileIsReplacedWholeWhenClosed) {
    writeBytes("elsewhere.txt", "keep\n");
    fs::create_symlink("elsewhere.txt", "link.txt");
    writeBytes("old.txt", "old\n");
    ::chmod("old.txt", 0640);
    for (const char* name : {"link.txt", "old.txt"}) {
        ASSERT_TRUE(console::openChannel(4, name, Mode::Write)) << name;
        ASSERT_TRUE(console::printItems(4, "new", true));
        EXPECT_EQ(test_files::namesHere().size(), 4u) << name;  // its temporary file beside it
        ASSERT_TRUE(console::closeChannel(4));
        EXPECT_EQ(fileBytes(name), "new\r\n") << name;
    }
    EXPECT_FALSE(fs::is_symlink("link.txt"));
    EXPECT_EQ(fileBytes("elsewhere.txt"), "keep\n");
    EXPECT_EQ(fs::status("old.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(test_files::namesHere(), (std::vector<std::string>{"elsewhere.txt", "link.txt", "old.txt"}));
}

// Existence is the name's, not whether the file opens for reading.
TEST_F(ChannelFiles, NameExistsWhateverItsPermissions) {
    writeBytes("write-only.txt", "x");
    ::chmod("write-only.txt", 0200);
    fs::create_symlink("nowhere", "dangling.txt");
    fs::create_directory("folder");
    const struct {
        const char* name;
        bool exists;
    } cases[] = {{"write-only.txt", true}, {"dangling.txt", true}, {"folder", false},
                 {"missing.txt", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(console::nameExists(c.name), c.exists) << c.name;
}

TEST_F(ChannelFiles, WriteFailureIsReported) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    ASSERT_TRUE(console::openChannel(4, "/dev/full", Mode::Write));
    const console::Status written = console::printItems(4, std::string(10000, 'x'), true);
    ASSERT_FALSE(written);
    EXPECT_NE(written.stop().message.find("/dev/full"), std::string::npos);
    (void)console::closeChannel(4);
}

TEST_F(ChannelFiles, PrinterIsTheSpoolerOnPath) {
    // A stand-in spooler that copies what it receives.
    writeBytes("lp", "#!/bin/sh\ncat > \"$(dirname \"$0\")/printed.txt\"\n");
    fs::permissions("lp", fs::perms::owner_all);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (dir().string() + ":" + oldPath).c_str(), 1);
    ASSERT_TRUE(console::openChannel(2, "LPT1:", Mode::Write));
    ASSERT_TRUE(console::printItems(2, "line", true));
    ASSERT_TRUE(console::closeChannel(2));
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(fileBytes("printed.txt"), "line\r\n");
}

TEST_F(ChannelFiles, PrinterMissingOrFailingAtOnceIsReported) {
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", dir().string().c_str(), 1);
    const console::Status missing = console::openChannel(2, "LPT1:", Mode::Write);
    writeBytes("lp", "#!/bin/sh\nexit 1\n");
    fs::permissions("lp", fs::perms::owner_all);
    const console::Status refusing = console::openChannel(2, "LPT1:", Mode::Write);
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.stop().message, "Cannot start the printer: the print spooler lp is not on PATH");
    ASSERT_FALSE(refusing);
    EXPECT_EQ(refusing.stop().message, "Cannot start the printer: lp ended with status 1");
}

// A named pipe with nobody at the other end: reading finds nothing and
// writing fails, instead of the opening waiting for ever.
TEST_F(ChannelFiles, NamedPipeWithoutAPartnerNeitherWaits) {
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    // Opening for reading succeeds at once (the test would hang here if the
    // opening waited for a writer), and the read finds the end.
    ASSERT_TRUE(console::openChannel(5, "pipe", Mode::Read));
    EXPECT_FALSE(console::readItem(5, ValueType::Text).has_value());
    EXPECT_TRUE(console::closeChannel(5));
    const console::Status written = console::openChannel(4, "pipe", Mode::Write);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.stop().message, "Cannot create \"pipe\": No such device or address");
}

// Device names mean the devices only on the printer and screen channels; on
// the file channels they are plain file names.
TEST_F(ChannelFiles, DeviceNamesOnFileChannelsAreFiles) {
    writeBytes("lp", "#!/bin/sh\ncat > \"$(dirname \"$0\")/printed.txt\"\n");
    fs::permissions("lp", fs::perms::owner_all);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (dir().string() + ":" + oldPath).c_str(), 1);
    ASSERT_TRUE(console::openChannel(4, "LPT1:", Mode::Write));
    ASSERT_TRUE(console::printItems(4, "report", true));
    ASSERT_TRUE(console::closeChannel(4));
    ASSERT_TRUE(console::openChannel(5, "CONS:", Mode::Write));
    ASSERT_TRUE(console::printItems(5, "elements", true));
    ASSERT_TRUE(console::closeChannel(5));
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_FALSE(fs::exists("printed.txt"));
    EXPECT_EQ(fileBytes("LPT1:"), "report\r\n");
    EXPECT_EQ(fileBytes("CONS:"), "elements\r\n");
    fs::remove("CONS:");
    EXPECT_FALSE(console::openChannel(5, "CONS:", Mode::Read));  // no such file now
}

}  // namespace
