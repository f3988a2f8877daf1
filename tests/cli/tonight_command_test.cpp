#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../elements/excerpt.hpp"
#include "../temp_dir.hpp"
#include "cli/command_line.hpp"

#include "../example_comets.hpp"

namespace {

struct CommandRun {
    int status = -1;
    std::string err;
};

CommandRun tonight(std::vector<std::string> args) {
    args.insert(args.begin(), {"cometeph", "tonight"});
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    testing::internal::CaptureStderr();
    CommandRun run;
    run.status = cli::runCommandLine(int(argv.size()), argv.data());
    run.err = testing::internal::GetCapturedStderr();
    return run;
}

std::size_t linesOf(const std::string& text) { return std::size_t(std::count(text.begin(), text.end(), '\n')); }

class TonightCommand : public test_files::InTempDir {
protected:
    void SetUp() override {
        InTempDir::SetUp();
        test_files::writeBytes("CometEls.txt", excerpt::fileText());
    }
    // Montreal on a night of October 2024, with Tsuchinshan-ATLAS low in the west.
    std::vector<std::string> montreal(std::vector<std::string> more, const std::string& date = "2024-10-15") const {
        std::vector<std::string> args = {"--elements", "CometEls.txt", "--date", date, "--lat", "45.5",
                                         "--lon", "-73.57", "--tz", "America/Toronto"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
};

TEST_F(TonightCommand, BadValuesAreOneLineAndStatusTwoAndWriteNothing) {
    const struct {
        std::vector<std::string> args;
        const char* option;
    } cases[] = {
        {{"--nights", "3661"}, "--nights"},
        {{"--nights", "0"}, "--nights"},
        {{"--date", "2021-02-30"}, "--date"},
        {{"--limit-mag", "bright"}, "--limit-mag"},
        {{"--limit-mag", "nan"}, "--limit-mag"},
        {{"--min-alt", "91"}, "--min-alt"},
        {{"--sun-alt", "-12x"}, "--sun-alt"},
        {{"--threads", "0"}, "--threads"},
        {{"--format", "xml"}, "--format"},
    };
    for (const auto& c : cases) {
        auto args = montreal(c.args);
        args.insert(args.end(), {"--output", "list.txt"});
        const CommandRun run = tonight(args);
        EXPECT_EQ(run.status, 2) << c.option;
        EXPECT_EQ(linesOf(run.err), 1u) << run.err;
        EXPECT_NE(run.err.find(std::string("cometeph: ") + c.option + ":"), std::string::npos) << run.err;
        EXPECT_EQ(test_files::namesHere(), std::vector<std::string>{"CometEls.txt"}) << c.option;
    }
    // A run that fails leaves an earlier list as it was.
    test_files::writeBytes("list.txt", "the list of last night\n");
    const CommandRun missing = tonight(
        {"--elements", "nowhere.txt", "--lat", "45", "--lon", "0", "--zone", "0", "--output", "list.txt"});
    EXPECT_EQ(missing.status, 1);
    // Worded as every command and the dialogue word it.
    EXPECT_EQ(missing.err, "cometeph: --elements: File \"nowhere.txt\" not found\n");
    test_files::writeBytes("month13.txt", "Bad\r\n2000\r\n2020\r\n13\r\n1.5\r\n0.5\r\n0.9\r\n10\r\n20\r\n30\r\n");
    const CommandRun impossible = tonight(
        {"--elements", "month13.txt", "--lat", "45", "--lon", "0", "--zone", "0", "--output", "list.txt"});
    EXPECT_EQ(impossible.status, 1);
    EXPECT_EQ(impossible.err,
              "cometeph: --elements: File \"month13.txt\" is not an element file: the perihelion month is not 1 to 12\n");
    std::filesystem::remove("month13.txt");
    const CommandRun unwritable = tonight(montreal({"--output", "no/such/folder/list.txt"}));
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(linesOf(unwritable.err), 1u) << unwritable.err;
    EXPECT_EQ(test_files::fileBytes("list.txt"), "the list of last night\n");
    EXPECT_EQ(test_files::namesHere(), (std::vector<std::string>{"CometEls.txt", "list.txt"}));
}

TEST_F(TonightCommand, MalformedLinesAreCountedInOneLineAndTheRestListed) {
    auto lines = excerpt::lines();
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i] + "\n";
        if (i == 2) text += excerpt::withColumns(lines[i], 31, "not a q  ") + "\n";  // line 4
    }
    text += std::string("\x01\x02 binary \x00 junk", 16) + "\n";
    test_files::writeBytes("CometEls.txt", text);
    const CommandRun run = tonight(montreal({"--format", "csv", "--output", "list.csv", "--method", "classic"}));
    EXPECT_EQ(run.status, 0);
    // That line, the one naming the comets without a place that night, and
    // the one of elements osculating (2026-01-03) more than a year after it.
    EXPECT_EQ(linesOf(run.err), 3u) << run.err;
    // The precise method places every comet and follows the planets' pull
    // from the epoch: that line alone.
    const CommandRun precise = tonight(montreal({"--format", "csv", "--output", "list.csv"}));
    EXPECT_EQ(precise.status, 0);
    EXPECT_EQ(linesOf(precise.err), 1u) << precise.err;
    EXPECT_EQ(run.err.rfind("cometeph: 2 lines", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("more than a year from these nights"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("line 4"), std::string::npos) << run.err;
    EXPECT_NE(test_files::fileBytes("list.csv").find("C/2023 A3"), std::string::npos);
}

// A comet given again later in the file, past the comets surveyed together
// in one batch, is listed by its last solution only: as if its earlier
// lines were not there, and not at all when the last one is not in view.
TEST_F(TonightCommand, TheLastSolutionOfACometIsListedAcrossTheBatches) {
    std::string a3;
    for (const std::string& line : excerpt::lines())
        if (line.find("C/2023 A3") != std::string::npos) a3 = line + "\n";
    ASSERT_FALSE(a3.empty());
    const std::string far = excerpt::withColumns(a3, 15, "2090");  // perihelion decades away: faint
    const std::string thousand = test_files::fileBytes(COMETEPH_SOURCE_DIR "/bench/data/CometEls-1000.txt");
    const auto listing = [&](const std::string& text) {
        test_files::writeBytes("CometEls.txt", text);
        const CommandRun run = tonight(montreal({"--limit-mag", "12", "--format", "csv", "--output", "list.csv"}));
        EXPECT_EQ(run.status, 0) << run.err;
        return test_files::fileBytes("list.csv");
    };
    const std::string row = "\nC/2023 A3,";  // its own row, not a copy named after it
    const std::string once = listing(thousand + a3);
    ASSERT_NE(once.find(row), std::string::npos);
    EXPECT_EQ(listing(far + thousand + thousand + thousand + a3), once);
    EXPECT_EQ(listing(a3 + thousand + thousand + thousand + far).find(row), std::string::npos);
    EXPECT_EQ(listing(a3 + far).find(row), std::string::npos);
}

TEST_F(TonightCommand, TextCsvAndJsonListTheSameComets) {
    ASSERT_EQ(tonight(montreal({"--output", "list.txt"})).status, 0);
    ASSERT_EQ(tonight(montreal({"--format", "csv", "--output", "list.csv"})).status, 0);
    ASSERT_EQ(tonight(montreal({"--format", "json", "--output", "list.json"})).status, 0);
    const std::string text = test_files::fileBytes("list.txt");
    const std::string csv = test_files::fileBytes("list.csv");
    const auto json = nlohmann::json::parse(test_files::fileBytes("list.json"));
    const auto& comets = json.at("comets");
    ASSERT_GT(comets.size(), 3u);
    EXPECT_EQ(linesOf(csv), comets.size() + 1);  // the header row
    EXPECT_EQ(comets[0].at("designation"), "C/2023 A3");
    // The local clock of Montreal in October: EDT, four hours behind UT; the
    // comet is best at the end of nautical dusk, a little after 19:10.
    const std::string best = comets[0].at("best_time");
    EXPECT_EQ(best.substr(0, 16), "2024-10-15T19:11") << best;
    EXPECT_EQ(best.substr(best.size() - 6), "-04:00");
    std::istringstream rows(text);
    std::size_t tableRows = 0;
    for (std::string line; std::getline(rows, line);) {
        for (const auto& c : comets) {
            if (line.rfind(c.at("designation").get<std::string>() + " ", 0) == 0) {
                ++tableRows;
                break;
            }
        }
        EXPECT_LE(line.size(), 80u) << line;
    }
    EXPECT_EQ(tableRows, comets.size());
    EXPECT_NE(text.find("19:11"), std::string::npos);
}

TEST_F(TonightCommand, WithoutSiteOptionsTheSiteFileGivesTheSiteAndItsClock) {
    // The same Montreal, west positive in the file, once on the Eastern zone
    // with the North American law and once with its named zone: both are
    // on daylight time in October, so both lists equal the command line's.
    ASSERT_EQ(tonight(montreal({"--format", "csv", "--output", "given.csv"})).status, 0);
    for (const char* record : {"73.57,45.5,1,\"Hilltop\",1\r\n", "73.57,45.5,1,\"Hilltop\",0,America/Toronto\r\n"}) {
        test_files::writeBytes("NOCTAVIR.DAT", record);
        const CommandRun run =
            tonight({"--elements", "CometEls.txt", "--date", "2024-10-15", "--format", "csv", "--output", "file.csv"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(test_files::fileBytes("file.csv"), test_files::fileBytes("given.csv")) << record;
    }
    test_files::writeBytes("NOCTAVIR.DAT", "73.57,45.5\r\n");
    const CommandRun broken = tonight({"--elements", "CometEls.txt", "--date", "2024-10-15"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(linesOf(broken.err), 1u) << broken.err;
}

TEST_F(TonightCommand, AnElementFileIsACatalogueOfOneComet) {
    // NEOWISE from Montreal on 2020 July 20: PyEphem has it highest at the
    // end of nautical dusk, 01:56:48 UT (21:56 EDT), 22.0 degrees up in the
    // northwest (azimuth 315.4) in Ursa Major, the Moon a 0.2% crescent
    // 29.8 degrees away.
    test_files::writeBytes("neowise.txt", test_files::fileBytes(COMETEPH_SOURCE_DIR "/examples/neowise.txt"));
    const std::vector<std::string> args = {"--elements", "neowise.txt", "--date", "2020-07-20", "--lat", "45.5",
                                           "--lon", "-73.57", "--tz", "America/Toronto", "--format", "json",
                                           "--output", "neowise.json"};
    ASSERT_EQ(tonight(args).status, 0);
    const auto comets = nlohmann::json::parse(test_files::fileBytes("neowise.json")).at("comets");
    ASSERT_EQ(comets.size(), 1u);
    const auto& c = comets[0];
    EXPECT_EQ(c.at("name"), "C/2020 F3 NEOWISE");
    EXPECT_TRUE(c.at("magnitude").is_null());  // the ten-line file has no H and k
    EXPECT_EQ(c.at("best_time").get<std::string>().substr(0, 16), "2020-07-20T21:56");
    EXPECT_NEAR(c.at("altitude_deg").get<double>(), 22.0, 0.5);
    EXPECT_NEAR(c.at("azimuth_deg").get<double>(), 315.4, 1.0);
    EXPECT_EQ(c.at("constellation"), "UMa");
    EXPECT_LE(c.at("moon_lit_percent").get<int>(), 2);
    EXPECT_NEAR(c.at("moon_distance_deg").get<double>(), 29.8, 1.2);
}

// Values no orbit can have make the file no element file, with the reason,
// as in the dialogue and the report; nothing is listed or written.
TEST_F(TonightCommand, AnElementFileWithImpossibleValuesIsRefusedWithTheReason) {
    const struct {
        std::size_t line;
        const char* value;
        const char* reason;
    } cases[] = {
        {4, "1e300", "the perihelion day is not 0 to 32"},
        {3, "13", "the perihelion month is not 1 to 12"},
        {2, "%10000", "the perihelion year is beyond 9999"},
        {5, "0", "the perihelion distance is not above 0"},
        {6, "-0.5", "the eccentricity is below 0"},
    };
    for (const auto& c : cases) {
        auto lines = test_comets::ENCKE_1990_LINES;
        lines[c.line] = c.value;
        test_files::writeBytes("bad.txt", test_comets::elementFileOf(lines));
        const CommandRun run = tonight({"--elements", "bad.txt", "--date", "1990-10-01", "--lat", "45.5", "--lon",
                                        "-73.57", "--zone", "-5", "--output", "list.txt"});
        EXPECT_EQ(run.status, 1) << c.reason;
        EXPECT_EQ(run.err, std::string("cometeph: --elements: File \"bad.txt\" is not an element file: ") + c.reason + "\n");
        EXPECT_EQ(test_files::namesHere(), (std::vector<std::string>{"CometEls.txt", "bad.txt"})) << c.reason;
    }
}

TEST_F(TonightCommand, UnknownMagnitudesAreMarkedAndLeftOutUnderALimit) {
    auto lines = excerpt::lines();
    std::string text;
    for (auto line : lines) {
        if (line.find("C/2023 A3") != std::string::npos) line = excerpt::withColumns(line, 92, "         ");
        text += line + "\n";
    }
    test_files::writeBytes("CometEls.txt", text);
    ASSERT_EQ(tonight(montreal({"--format", "json", "--output", "all.json"})).status, 0);
    ASSERT_EQ(tonight(montreal({"--output", "all.txt"})).status, 0);
    ASSERT_EQ(tonight(montreal({"--format", "json", "--limit-mag", "30", "--output", "bright.json"})).status, 0);
    const auto all = nlohmann::json::parse(test_files::fileBytes("all.json")).at("comets");
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().at("designation"), "C/2023 A3");
    EXPECT_TRUE(all.back().at("magnitude").is_null());
    const std::string table = test_files::fileBytes("all.txt");
    const std::string row = table.substr(table.find("\nC/2023 A3 ") + 1);
    EXPECT_EQ(row.substr(32, 7), "  ?    ") << row;
    const auto bright = nlohmann::json::parse(test_files::fileBytes("bright.json"));
    for (const auto& c : bright.at("comets")) EXPECT_NE(c.at("designation"), "C/2023 A3");
}

TEST_F(TonightCommand, ARunOfNightsGivesFirstLastAndBrightestNights) {
    // Tsuchinshan-ATLAS through October 2024 from Montreal: below 10
    // degrees at the end of nautical dusk until the 14th and fading after
    // its perihelion of late September, so brightest on its first night.
    // PyEphem, with the same criteria: the 14th to the 31st, 18 nights.
    ASSERT_EQ(tonight(montreal({"--nights", "31", "--limit-mag", "8", "--format", "json", "--output", "month.json"},
                               "2024-10-01"))
                  .status,
              0);
    const auto comets = nlohmann::json::parse(test_files::fileBytes("month.json")).at("comets");
    ASSERT_EQ(comets.size(), 1u);
    const auto& a3 = comets[0];
    EXPECT_EQ(a3.at("designation"), "C/2023 A3");
    EXPECT_EQ(a3.at("first_night"), "2024-10-14");
    EXPECT_EQ(a3.at("last_night"), "2024-10-31");
    EXPECT_EQ(a3.at("brightest_night"), "2024-10-14");
    EXPECT_EQ(a3.at("nights_seen"), 18);
    // The table to read says the same, the nights seen among them.
    ASSERT_EQ(tonight(montreal({"--nights", "31", "--limit-mag", "8", "--output", "month.txt"}, "2024-10-01")).status,
              0);
    const std::string text = test_files::fileBytes("month.txt");
    EXPECT_NE(text.find(" FIRST      LAST       NIGHTS BRIGHTEST "), std::string::npos) << text;
    EXPECT_NE(text.find(" 2024-10-14 2024-10-31     18 2024-10-14 "), std::string::npos) << text;
}

}  // namespace

namespace {

// A clock more than three hours from the site's mean solar time is one line
// on standard error (a longitude of the wrong sign, mostly), and the list
// is written all the same; real sites at the edges of their zones are not.
TEST_F(TonightCommand, AClockFarFromTheSolarTimeIsNotedOnce) {
    const struct {
        const char* lon;
        std::vector<std::string> clock;
        bool noted;
    } cases[] = {
        {"73.57", {"--tz", "America/Toronto"}, true},      // Toronto's clock in Kazakhstan
        {"-151.21", {"--tz", "Australia/Sydney"}, true},
        {"2.35", {"--zone", "-5"}, true},
        {"-73.57", {"--tz", "America/Toronto"}, false},
        {"-165.4", {"--tz", "America/Nome"}, false},    // 2 hours from Alaska's standard time
        {"75.99", {"--tz", "Asia/Shanghai"}, false},    // Kashgar on Beijing's clock: 2.9 hours
        {"-8.5", {"--tz", "Europe/Madrid"}, false},
        {"178", {"--zone", "-12"}, false},              // across the date line: 0.1 hours
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--elements", "CometEls.txt", "--date", "2024-10-15", "--lat", "45", "--lon",
                                         c.lon, "--output", "list.txt"};
        args.insert(args.end(), c.clock.begin(), c.clock.end());
        const CommandRun run = tonight(args);
        EXPECT_EQ(run.status, 0) << c.lon;
        // The first line; the one naming the comets without a place follows.
        const std::string first = run.err.substr(0, run.err.find('\n'));
        EXPECT_EQ(first.find("from the mean solar time") != std::string::npos, c.noted) << c.lon << ": " << run.err;
        if (c.noted) EXPECT_NE(first.find("--lon counts east positive"), std::string::npos) << run.err;
        EXPECT_TRUE(std::filesystem::exists("list.txt"));
        std::filesystem::remove("list.txt");
    }
}

}  // namespace

namespace {

// 2I/Borisov and 3I/ATLAS are hyperbolas the classic method has no position
// for far from perihelion: the nights they cannot be placed are named in one
// line on standard error, never passed over in silence.  2I/Borisov passed
// perihelion on 2019 December 8 and has a place from mid-July 2019 on.  The
// precise method has a place for both on every night.
TEST_F(TonightCommand, CometsWithoutAPlaceAreNamedWithTheirNights) {
    EXPECT_EQ(tonight(montreal({"--nights", "60", "--output", "list.txt"}, "2019-06-15")).err, "");
    const CommandRun one = tonight(montreal({"--output", "list.txt", "--method", "classic"}, "2026-01-15"));
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.err,
              "cometeph: 2 comets have no position by this method (hyperbolas far from perihelion) that night and "
              "are not listed: 2I/Borisov, 3I/ATLAS\n");
    const CommandRun run =
        tonight(montreal({"--nights", "60", "--output", "list.txt", "--method", "classic"}, "2019-06-15"));
    EXPECT_EQ(run.status, 0);
    // With the line of the listed comets' elements, which osculate in 2026.
    EXPECT_EQ(linesOf(run.err), 2u) << run.err;
    EXPECT_NE(run.err.find("osculating more than a year from these nights"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("2I/Borisov (28 nights from 2019-06-15 to 2019-07-12)"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("3I/ATLAS (all 60 nights)"), std::string::npos) << run.err;
    // A night when every comet has a place says nothing.
    test_files::writeBytes("CometEls.txt", excerpt::fileText().substr(0, excerpt::fileText().find("\n") + 1));
    EXPECT_EQ(tonight(montreal({"--output", "list.txt"})).err, "");
}

}  // namespace

namespace {

// Minutes of a "HH:MM" clock text, or of the time in an ISO date-time.
int minutesOf(const std::string& hhmm) { return std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(3, 2)); }

// The list says on which clock its times are and when the night is dark
// enough, in the text's header and in JSON; PyEphem has the Sun 12 degrees
// below the horizon at Montreal on 2024 October 15 from 19:11:55 EDT to
// 06:08:19 EDT the next morning.  The daily table's twilight is good to a
// few minutes, so 3 minutes are allowed.
TEST_F(TonightCommand, HeaderAndJsonGiveTheClockAndTheDarkWindow) {
    constexpr int WINDOW_TOLERANCE_MIN = 3;
    ASSERT_EQ(tonight(montreal({"--output", "list.txt"})).status, 0);
    const std::string text = test_files::fileBytes("list.txt");
    EXPECT_NE(text.find("\nClock: America/Toronto\n"), std::string::npos) << text;
    const auto dark = text.find("\nDark (Sun below -12 deg): ");
    ASSERT_NE(dark, std::string::npos) << text;
    const std::string ends = text.substr(dark + 27, 14);  // "19:12 to 06:08"
    EXPECT_NEAR(minutesOf(ends.substr(0, 5)), 19 * 60 + 12, WINDOW_TOLERANCE_MIN) << ends;
    EXPECT_NEAR(minutesOf(ends.substr(9, 5)), 6 * 60 + 8, WINDOW_TOLERANCE_MIN) << ends;

    ASSERT_EQ(tonight(montreal({"--format", "json", "--output", "list.json"})).status, 0);
    const auto doc = nlohmann::json::parse(test_files::fileBytes("list.json"));
    EXPECT_EQ(doc.at("site").at("clock"), nlohmann::json({{"tz", "America/Toronto"}}));
    const auto& window = doc.at("dark_window");
    EXPECT_EQ(window.at("night"), "2024-10-15");
    const std::string start = window.at("start"), end = window.at("end");
    EXPECT_EQ(start.substr(0, 11), "2024-10-15T");
    EXPECT_EQ(end.substr(0, 11), "2024-10-16T");
    EXPECT_EQ(end.substr(end.size() - 6), "-04:00");
    EXPECT_NEAR(minutesOf(start.substr(11, 5)), 19 * 60 + 12, WINDOW_TOLERANCE_MIN) << start;
    EXPECT_NEAR(minutesOf(end.substr(11, 5)), 6 * 60 + 8, WINDOW_TOLERANCE_MIN) << end;
    EXPECT_EQ(doc.at("nights_without_dark"), 0);

    // A zone number names its offset and its daylight-saving law.
    ASSERT_EQ(tonight({"--elements", "CometEls.txt", "--date", "2024-10-15", "--lat", "45.5", "--lon", "-73.57",
                       "--zone", "-5", "--dst", "yes", "--format", "json", "--output", "zone.json"})
                  .status,
              0);
    EXPECT_EQ(nlohmann::json::parse(test_files::fileBytes("zone.json")).at("site").at("clock"),
              nlohmann::json({{"standard_utc_offset_h", -5.0}, {"daylight_saving", "north_american"}}));
}

// Under the midnight sun the list says that the Sun does not go low
// enough, not that no comet is in view (PyEphem: at Tromso, 69.65 N, the
// Sun is up all night on 2026 June 21).
TEST_F(TonightCommand, TheMidnightSunIsNamedAsTheReasonForAnEmptyList) {
    const std::vector<std::string> tromso = {"--elements", "CometEls.txt", "--lat", "69.65", "--lon", "18.95",
                                             "--tz", "Europe/Oslo", "--output", "list.txt"};
    const struct {
        std::vector<std::string> more;
        const char* said;
    } cases[] = {
        {{"--date", "2026-06-21"}, "No comet can be seen: the Sun does not go below -12 deg that night (see --sun-alt).\n"},
        {{"--date", "2026-06-01", "--nights", "30"},
         "No comet can be seen: on none of the 30 nights does the Sun go below -12 deg (see --sun-alt).\n"},
        {{"--date", "2026-06-21", "--sun-alt", "5"}, nullptr},  // the Sun dips below 5 degrees: a list
    };
    for (const auto& c : cases) {
        auto args = tromso;
        args.insert(args.end(), c.more.begin(), c.more.end());
        ASSERT_EQ(tonight(args).status, 0);
        const std::string text = test_files::fileBytes("list.txt");
        if (c.said) {
            EXPECT_EQ(text.substr(text.size() - std::string(c.said).size()), c.said) << text;
            EXPECT_NE(text.find(": never\n"), std::string::npos) << text;
        } else {
            EXPECT_EQ(text.find("No comet can be seen"), std::string::npos) << text;
        }
    }
}

// The precise method finds every orbit's place: 3I/ATLAS on its hyperbola
// of e = 6.1, months past perihelion, which the classic method cannot place.
// PyEphem (two-body, refracted at 10 C and 1010 hPa): highest at its
// transit, 05:51:13 UT, 60.62 degrees up due south in Cancer, magnitude 18.47.
TEST_F(TonightCommand, ThePreciseMethodListsAHyperbolicCometFarFromPerihelion) {
    const auto atlasOf = [&](const std::string& method, const std::string& name) {
        EXPECT_EQ(tonight(montreal({"--method", method, "--format", "json", "--output", name}, "2026-01-15")).status, 0);
        const auto comets = nlohmann::json::parse(test_files::fileBytes(name)).at("comets");
        const auto found = std::find_if(comets.begin(), comets.end(), [](const auto& c) { return c.at("designation") == "3I"; });
        return found == comets.end() ? nlohmann::json() : *found;
    };
    EXPECT_TRUE(atlasOf("classic", "classic.json").is_null());
    const nlohmann::json atlas = atlasOf("precise", "precise.json");
    ASSERT_FALSE(atlas.is_null());
    EXPECT_EQ(atlas.at("best_time").get<std::string>().substr(0, 19), "2026-01-16T00:51:13");
    EXPECT_NEAR(atlas.at("altitude_deg").get<double>(), 60.62, 0.01);
    EXPECT_NEAR(atlas.at("azimuth_deg").get<double>(), 180.0, 0.05);
    EXPECT_NEAR(atlas.at("magnitude").get<double>(), 18.47, 0.01);
    EXPECT_EQ(atlas.at("constellation"), "Cnc");
}

// At Tromso on 2026 April 10 the Sun's centre goes 0.13 degree below -12
// degrees for 52 minutes, from 22:18:23 to 23:10:55 UT (PyEphem).  The
// classic method's twilight formula sees no such night; the precise method
// lists what PyEphem lists, each comet at the end of the window nearer its
// culmination.
TEST_F(TonightCommand, AGrazingDarkWindowIsFoundAndSearched) {
    const auto listOf = [&](const std::vector<std::string>& method) {
        std::vector<std::string> args = {"--elements", "CometEls.txt", "--date", "2026-04-10", "--lat", "69.65",
                                         "--lon", "18.96", "--tz", "Europe/Oslo", "--format", "json", "--output",
                                         "list.json"};
        args.insert(args.end(), method.begin(), method.end());
        const CommandRun run = tonight(args);
        EXPECT_EQ(run.status, 0) << run.err;
        const auto list = nlohmann::json::parse(test_files::fileBytes("list.json"));
        std::map<std::string, std::string> best;
        for (const auto& c : list.at("comets"))
            best[c.at("designation").get<std::string>()] = c.at("best_time").get<std::string>().substr(0, 19);
        return best;
    };
    EXPECT_TRUE(listOf({"--method", "classic"}).empty());
    const std::string start = "2026-04-11T00:18:23", end = "2026-04-11T01:10:55";  // CEST
    const std::map<std::string, std::string> expected = {
        {"C/2017 K2", start}, {"C/2021 A1", end}, {"C/2023 A3", end}, {"P/2024 R3", start},
        {"29P", start},       {"73P", start},     {"3I", start},
    };
    EXPECT_EQ(listOf({"--orbit", "two-body"}), expected);
}

}  // namespace
