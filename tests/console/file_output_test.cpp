// A file written by the run: replaced whole once complete, its permissions
// kept (never set-user-ID), refused when read-only, written in place when
// the name (or a link at it) leads to a device or a pipe.
#include "console/file_output.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "../temp_dir.hpp"
#include "console/pending_outputs.hpp"
#include "console/text_file.hpp"

namespace {

namespace fs = std::filesystem;
using test_files::fileBytes;
using test_files::writeBytes;

class FileOutput : public test_files::InTempDir {
protected:
    // The text written into the name and finished; the failure's line when
    // it fails.
    static std::string written(const std::string& name, const std::string& text,
                               console::LinkToDevice links = console::LinkToDevice::WriteThrough) {
        auto output = console::openFileOutput(name, links);
        if (!output) return output.stop().message;
        if (auto s = (*output)->write(text); !s) return s.stop().message;
        if (auto s = (*output)->finish(); !s) return s.stop().message;
        return "written";
    }
    static mode_t modeOf(const char* name) {
        struct stat info {};
        ::lstat(name, &info);
        return info.st_mode & 07777;
    }
};

// A file takes its new contents only when complete, under its own name: a
// link there to a file is replaced, not written through.
TEST_F(FileOutput, ReplacedWholeWhenFinished) {
    writeBytes("elsewhere.txt", "keep\n");
    fs::create_symlink("elsewhere.txt", "link.txt");
    fs::create_symlink("nowhere", "dangling.txt");
    writeBytes("old.txt", "old\n");
    for (const char* name : {"link.txt", "dangling.txt", "old.txt", "new.txt"}) {
        auto output = console::openFileOutput(name);
        ASSERT_TRUE(output) << name;
        ASSERT_TRUE((*output)->write("new\r\n"));
        if (std::string(name) == "old.txt") EXPECT_EQ(fileBytes(name), "old\n");  // not yet
        ASSERT_TRUE((*output)->finish()) << name;
        EXPECT_EQ(fileBytes(name), "new\r\n") << name;
        EXPECT_FALSE(fs::is_symlink(name)) << name;
    }
    EXPECT_EQ(fileBytes("elsewhere.txt"), "keep\n");
    EXPECT_FALSE(fs::exists("nowhere"));
    EXPECT_EQ(test_files::namesHere(),
              (std::vector<std::string>{"dangling.txt", "elsewhere.txt", "link.txt", "new.txt", "old.txt"}));
}

// An output dropped before it is finished leaves the old file as it was and
// no file of its own; so does an ending signal (the table of open outputs).
TEST_F(FileOutput, AbandonedOutputsLeaveFilesAsTheyWere) {
    writeBytes("old.txt", "old report\r\n");
    {
        auto output = console::openFileOutput("old.txt");
        ASSERT_TRUE(output);
        ASSERT_TRUE((*output)->write(std::string(100000, 'x')));
    }
    auto kept = console::openFileOutput("new.txt");
    ASSERT_TRUE(kept);
    ASSERT_EQ(test_files::namesHere().size(), 2u);  // old.txt and the new file's temporary file
    console::abandonPendingOutputs();
    EXPECT_EQ(test_files::namesHere(), std::vector<std::string>{"old.txt"});
    EXPECT_EQ(fileBytes("old.txt"), "old report\r\n");
}

// The permissions of the file replaced carry over, a private one stays
// private; the set-user-ID and set-group-ID bits never do.  A new file gets
// 0666 less the umask.
TEST_F(FileOutput, PermissionsKeptWithoutSetId) {
    const struct {
        const char* name;
        mode_t before;
        mode_t after;
    } cases[] = {{"private.txt", 0600, 0600}, {"shared.txt", 0640, 0640}, {"setid.txt", 06755, 0755}};
    for (const auto& c : cases) {
        writeBytes(c.name, "old\n");
        ASSERT_EQ(::chmod(c.name, c.before), 0);
        EXPECT_EQ(written(c.name, "new\n"), "written") << c.name;
        EXPECT_EQ(modeOf(c.name), c.after) << c.name;
    }
    const mode_t mask = ::umask(027);
    EXPECT_EQ(written("fresh.txt", "new\n"), "written");
    ::umask(mask);
    EXPECT_EQ(modeOf("fresh.txt"), 0640u);
}

// What cannot be written as a file is refused with the system's reason,
// the name left as it was.
TEST_F(FileOutput, RefusalsSayWhy) {
    fs::create_directory("folder");
    fs::create_directory_symlink("folder", "folder-link");
    EXPECT_EQ(written("folder", "x"), "Cannot create \"folder\": Is a directory");
    EXPECT_EQ(written("folder-link", "x"), "Cannot create \"folder-link\": Is a directory");
    EXPECT_EQ(written("no-such-dir/report.txt", "x"), "Cannot create \"no-such-dir/report.txt\": No such file or directory");
    EXPECT_EQ(written("", "x"), "Cannot open \"\": no file name");
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    // Nobody reads the pipe: the opening fails at once instead of waiting.
    EXPECT_EQ(written("pipe", "x"), "Cannot create \"pipe\": No such device or address");
    if (::geteuid() != 0) {
        writeBytes("ro.txt", "keep\n");
        ::chmod("ro.txt", 0444);
        EXPECT_EQ(written("ro.txt", "x"), "Cannot create \"ro.txt\": Permission denied");
        EXPECT_EQ(fileBytes("ro.txt"), "keep\n");
    }
}

TEST_F(FileOutput, WriteFailureIsReported) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const std::string said = written("/dev/full", std::string(10000, 'x'));
    EXPECT_EQ(said, "Cannot write \"/dev/full\": No space left on device");
}

// A named pipe that someone reads, and a link to it, as /dev/stdout is a
// link to a pipe or terminal: written through in place, the link kept.
// The program's own store (the site file) replaces such a link instead.
TEST_F(FileOutput, PipesAndLinksToThemAreWrittenThrough) {
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    fs::create_symlink("pipe", "to-pipe");
    for (const char* name : {"pipe", "to-pipe"}) {
        std::string received;
        std::thread reader([&] { received = fileBytes("pipe"); });
        // The reader has the pipe open once a writer's open succeeds.
        int probe;
        while ((probe = ::open("pipe", O_WRONLY | O_NONBLOCK)) < 0) std::this_thread::yield();
        EXPECT_EQ(written(name, "through\r\n"), "written") << name;
        ::close(probe);
        reader.join();
        EXPECT_EQ(received, "through\r\n") << name;
    }
    EXPECT_TRUE(fs::is_symlink("to-pipe"));
    EXPECT_EQ(written("to-pipe", "site\r\n", console::LinkToDevice::Replace), "written");
    EXPECT_FALSE(fs::is_symlink("to-pipe"));
    EXPECT_EQ(fileBytes("to-pipe"), "site\r\n");
}

// A file name of up to 255 bytes, the most a folder holds: the hidden
// temporary name beside it stays within the limit.
TEST_F(FileOutput, LongestFileNamesStillWork) {
    for (std::size_t length : {200u, 201u, 249u, 255u}) {
        const std::string name(length, 'n');
        EXPECT_EQ(written(name, "long\n"), "written") << length;
        EXPECT_EQ(fileBytes(name), "long\n") << length;
    }
}

// Existence is the name's, not whether the file opens for reading.
TEST_F(FileOutput, NameExistsWhateverItsPermissions) {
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

// A small file read whole; a pipe nobody writes gives its end at once, a
// missing file says so.
TEST_F(FileOutput, TextFilesAreReadWithoutWaiting) {
    writeBytes("site.dat", "1,2,3\r\n");
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    EXPECT_EQ(std::get<std::string>(console::readTextFile("site.dat")), "1,2,3\r\n");
    EXPECT_EQ(std::get<std::string>(console::readTextFile("pipe")), "");
    const auto missing = std::get<console::FileProblem>(console::readTextFile("missing.dat"));
    EXPECT_TRUE(missing.missing);
    EXPECT_EQ(missing.reason, "No such file or directory");
    fs::create_symlink("nowhere", "dangling.dat");
    EXPECT_FALSE(std::get<console::FileProblem>(console::readTextFile("dangling.dat")).missing);
    fs::create_directory("folder");
    EXPECT_EQ(std::get<console::FileProblem>(console::readTextFile("folder")).reason, "Is a directory");
    if (fs::exists("/dev/zero"))
        EXPECT_EQ(std::get<std::string>(console::readTextFile("/dev/zero")).size(), console::MAX_TEXT_FILE_BYTES);
}

}  // namespace
