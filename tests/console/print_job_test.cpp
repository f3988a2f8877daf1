// The printer: the spooler found on PATH, its refusals told, and a spooler
// that stops taking the report given up after the job's patience.
#include "console/print_job.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "../temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using test_files::fileBytes;
using test_files::writeBytes;

class PrintJob : public test_files::InTempDir {
protected:
    void SetUp() override {
        InTempDir::SetUp();
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        fs::create_directory("bin");
        setenv("PATH", ((dir() / "bin").string() + ":" + savedPath_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", savedPath_.c_str(), 1);
        InTempDir::TearDown();
    }
    // A stand-in spooler first on PATH.
    static void spooler(const std::string& script) {
        writeBytes("bin/lp", "#!/bin/sh\n" + script + "\n");
        ::chmod("bin/lp", 0755);
    }

private:
    std::string savedPath_;
};

TEST_F(PrintJob, TheReportGoesToTheSpoolerOnPath) {
    spooler("cat > \"$(dirname \"$0\")/printed.txt\"");
    auto job = console::startPrintJob();
    ASSERT_TRUE(job);
    ASSERT_TRUE((*job)->write("line\r\n"));
    ASSERT_TRUE((*job)->finish());
    EXPECT_EQ(fileBytes("bin/printed.txt"), "line\r\n");
}

TEST_F(PrintJob, MissingOrRefusingSpoolersAreTold) {
    const struct {
        const char* script;  // nullptr: no spooler on PATH at all
        const char* message;
    } cases[] = {
        {nullptr, "Cannot start the printer: the print spooler lp is not on PATH"},
        {"exit 1", "Cannot start the printer: lp ended with status 1"},
        {"echo 'lp: The printer or class does not exist.' >&2; exit 1",
         "Cannot start the printer: lp ended with status 1\nlp: The printer or class does not exist."},
    };
    for (const auto& c : cases) {
        fs::remove("bin/lp");
        if (c.script) spooler(c.script);
        else setenv("PATH", (dir() / "bin").c_str(), 1);
        auto job = console::startPrintJob();
        ASSERT_FALSE(job) << c.message;
        EXPECT_EQ(job.stop().message, c.message);
    }
}

// A spooler that takes nothing and waits for what never comes: the write
// gives up once the job's patience has passed without progress, the
// spooler is stopped and the job cancelled.
TEST_F(PrintJob, AStalledSpoolerIsGivenUpAfterItsPatience) {
    spooler("echo $$ > \"$(dirname \"$0\")/pid\"; exec tail -f /dev/null");
    constexpr auto PATIENCE = std::chrono::milliseconds(300);
    auto job = console::startPrintJob(PATIENCE);
    ASSERT_TRUE(job);
    const auto start = std::chrono::steady_clock::now();
    console::Status written;
    // More than any pipe holds; each write of a chunk waits for progress.
    for (int k = 0; k < 1000 && written; ++k) written = (*job)->write(std::string(8192, 'x'));
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(written);
    EXPECT_EQ(written.stop().message,
              "Cannot write the printer: the print spooler lp took nothing for 0.3 seconds; the print job is cancelled");
    // Not before its patience ran out, and not long after: the stop takes
    // at most its own two seconds on top.
    EXPECT_GE(waited, PATIENCE);
    EXPECT_LT(waited, PATIENCE + std::chrono::seconds(3));
    const pid_t spooler = std::stoi(fileBytes("bin/pid"));
    EXPECT_NE(::kill(spooler, 0), 0) << "the spooler still runs";
}

}  // namespace
