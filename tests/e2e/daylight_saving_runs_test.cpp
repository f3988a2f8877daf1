// Whole reports of the years whose daylight-saving law differs from the
// first-Sunday-of-April rule: an Eastern site that keeps daylight saving
// against the same site without it, and against the Atlantic zone (one hour
// ahead of Eastern standard time) without it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "run_helpers.hpp"

namespace {

using e2e::ScratchDir;

// The day blocks of a report, keyed by their date text (YYMMDD): the block's
// first two lines.
std::map<std::string, std::string> dayBlocks(const std::string& report) {
    std::map<std::string, std::string> blocks;
    std::size_t at = 0;
    while ((at = report.find("\r\n   ", at)) != std::string::npos) {
        at += 5;
        const std::string date = report.substr(at, 6);
        if (date.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto firstEnd = report.find("\r\n", at);
        const auto secondEnd = report.find("\r\n", firstEnd + 2);
        if (secondEnd == std::string::npos) break;
        blocks[date] = report.substr(at, secondEnd - at);
    }
    return blocks;
}

std::map<std::string, std::string> reportOf(double zone, int dst, const std::string& firstDay, int days) {
    ScratchDir dir;
    dir.write("NOCTAVIR.DAT", e2e::siteRecord(73.5, 45.5, zone, "Hilltop", dst));
    const std::string answers = "N\nF\n" + e2e::sourcePath("examples/encke_1990.txt") + "\n\nF\nreport.txt\n" +
                                firstDay + "\n" + std::to_string(days) + "\n";
    const auto run = e2e::runPiped(dir.path(), answers);
    EXPECT_EQ(run.status, 0) << run.screen;
    return dayBlocks(dir.read("report.txt"));
}

std::string withLabel(std::string block, const std::string& label) { return block.replace(11, 3, label); }

struct LawRun {
    const char* firstDay;
    int days;
    std::set<std::string> daylightDates;  // from the law of the year
};

TEST(DaylightSavingRuns, ReportsChangeOnlyOnTheDaysTheLawGives) {
    const LawRun runs[] = {
        // 1974 began on January 6; the week of New Year's Day began in 1973.
        {"1973,12,28", 12, {"740106", "740107", "740108"}},
        {"1974,10,22", 8, {"741022", "741023", "741024", "741025", "741026"}},
        {"1975,2,19", 7, {"750223", "750224", "750225"}},
        // The last Sunday of April: April 30 in 1967, April 25 in 1976.
        {"1967,4,27", 6, {"670430", "670501", "670502"}},
        {"1976,4,21", 7, {"760425", "760426", "760427"}},
        // The last Sunday of October of a leap year (October 31).
        {"1976,10,28", 5, {"761028", "761029", "761030"}},
        {"1986,10,23", 6, {"861023", "861024", "861025"}},
    };
    for (const auto& r : runs) {
        const auto kept = reportOf(1, 1, r.firstDay, r.days);
        const auto standard = reportOf(1, 0, r.firstDay, r.days);
        const auto atlantic = reportOf(0, 0, r.firstDay, r.days);
        ASSERT_EQ(kept.size(), std::size_t(r.days)) << r.firstDay;
        ASSERT_EQ(standard.size(), kept.size());
        ASSERT_EQ(atlantic.size(), kept.size());
        for (const auto& [date, block] : kept) {
            if (r.daylightDates.count(date)) {
                // A daylight-saving day reads as the clock one hour ahead of
                // standard time, labelled EDT.
                EXPECT_EQ(block, withLabel(atlantic.at(date), "EDT")) << date;
            } else {
                EXPECT_EQ(block, standard.at(date)) << date;
                EXPECT_EQ(block.substr(11, 3), "EST") << date;
            }
        }
    }
}

}  // namespace
