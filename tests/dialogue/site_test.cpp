#include "dialogue/site.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/screen.hpp"
#include "dialogue/questions.hpp"
#include "site/site_file.hpp"
#include "site_examples.hpp"
#include "../temp_dir.hpp"

namespace {

using site::SITE_FILE_NAME;
using test_files::fileBytes;
using test_files::namesHere;
using test_files::writeBytes;
using dialogue_test::HILLTOP_ANSWERS;
using dialogue_test::HILLTOP_DISPLAY;
using dialogue_test::HILLTOP_RECORD;

// Zone numbers against the names and UT offsets of the zone table.
TEST(ZoneName, NamedZonesAndEverythingElse) {
    const struct {
        float zone;
        const char* name;
    } cases[] = {
        {0, "Atlantic"}, {1, "Eastern"}, {2, "Central"}, {3, "Mountain"}, {4, "Pacific"},
        {5, "Alaska"},   {6, "Hawaii"},  {-0.0f, "Atlantic"}, {-5, "Other"}, {-0.5f, "Other"},
        {7, "Other"},    {1.5f, "Other"}, {-4, "Other"},
    };
    for (const auto& c : cases) EXPECT_EQ(dialogue::zoneNameOf(c.zone), c.name) << c.zone;
}

// The nearest 15-degree meridian, minus the four hours of the Atlantic zone.
TEST(ZoneGuess, NearestMeridian) {
    const struct {
        float longitude;
        float zone;
    } cases[] = {
        {75.0f, 1},    // on the Eastern meridian
        {67.5f, 1},    // 67.5/15 + 0.5 = 5 exactly: rounds up
        {52.5f, 0},    // 52.5/15 + 0.5 = 4
        {-2.35f, -4},  // Paris, east of Greenwich
        {73.5f, 1},
        {157.8f, 7},   // beyond Hawaii
    };
    for (const auto& c : cases) EXPECT_EQ(dialogue::guessedZoneNumber(c.longitude), c.zone) << c.longitude;
}

// The nearest second of the stored 32-bit value, carried into the minutes
// and degrees: 71.2 is held as 71.19999695, 48.85 as 48.84999847, both a hair
// short of a whole second (hand computation of the values' seconds).
TEST(DisplayParts, NearestSecondOfTheStoredValue) {
    const struct {
        float angle;
        float deg, min, sec;
    } cases[] = {
        {71.2f, 71, 12, 0},
        {73.5f, 73, 30, 0},
        {45.5f, 45, 30, 0},
        {-2.35f, -2, 21, 0},  // 2.34999990: the sign on the degrees only
        {-33.75f, -33, 45, 0},
        {48.85f, 48, 51, 0},
        {73.5680556f, 73, 34, 5},   // 73 34 5, held as 73.56805420
        {10.9999f, 11, 0, 0},       // 10 59 59.64 rounds up through minutes and degrees
        {10.99986f, 10, 59, 59},    // 10 59 59.50 held as 10.99985981 (59.495 s)
        {179.99999f, 180, 0, 0},
        {-0.25f, -0.0f, 15, 0},
    };
    for (const auto& c : cases) {
        const auto parts = site::displayPartsOf(c.angle);
        EXPECT_EQ(parts.degrees, c.deg) << c.angle;
        EXPECT_EQ(parts.minutes, c.min) << c.angle;
        EXPECT_EQ(parts.seconds, c.sec) << c.angle;
    }
}

class SiteStep : public test_files::InTempDir {
protected:
    std::string run(const std::string& answers) {
        console::useTestConsole(answers);
        state.site = dialogue::runSiteStep();
        return console::takeTestOutput();
    }
    struct {
        site::ObserverSite site;
    } state;
};

TEST_F(SiteStep, FirstRunAsksForTheSiteAndWritesTheRecord) {
    const std::string screen = run(HILLTOP_ANSWERS);
    EXPECT_EQ(screen.rfind("Location? ", 0), 0u) << screen;
    EXPECT_EQ(screen.find("Modify"), std::string::npos);
    EXPECT_EQ(fileBytes(SITE_FILE_NAME), HILLTOP_RECORD);
    EXPECT_EQ(namesHere(), std::vector<std::string>{SITE_FILE_NAME});
}

TEST_F(SiteStep, EntryScreenShowsBothSameLinePrompts) {
    const std::string screen = run("Hilltop\nW\n73,34,5\nN\n45,30,0\nY\nY\n");
    EXPECT_EQ(screen,
              "Location? Hilltop\n"
              "Longitude: W or E? W      (ddd,mm,ss)? 73,34,5\n"
              "Latitude : N or S? N      (dd,mm,ss) ? 45,30,0\n"
              "Calculated time zone: Eastern\n"
              "Is this your time zone (Y/N)? Y\n"
              "Daylight saving time in summer (Y/N)? Y\n");
    // The typed parts are kept for the header as typed.
    EXPECT_EQ(state.site.lonDeg, 73);
    EXPECT_EQ(state.site.lonMin, 34);
    EXPECT_EQ(state.site.lonSec, 5);
    EXPECT_FLOAT_EQ(state.site.longitudeWestDeg, float(73 + 34 / 60.0 + 5 / 3600.0));
}

TEST_F(SiteStep, StoredSiteIsShownAndKeptUntouched) {
    writeBytes(SITE_FILE_NAME, HILLTOP_RECORD);
    const auto before = std::filesystem::last_write_time(SITE_FILE_NAME);
    const std::string screen = run("N\n");
    EXPECT_EQ(screen, HILLTOP_DISPLAY + "N\n");
    EXPECT_EQ(fileBytes(SITE_FILE_NAME), HILLTOP_RECORD);
    EXPECT_EQ(std::filesystem::last_write_time(SITE_FILE_NAME), before);
    EXPECT_EQ(state.site.locationName, "Hilltop");
    EXPECT_EQ(state.site.zoneNumber, 1);
}

// Anything but Y or y keeps the stored site; Y or y brings the entry dialogue.
TEST_F(SiteStep, ModifyAnswers) {
    const struct {
        const char* answer;
        bool entry;
    } cases[] = {{"", false},    {"n", false}, {"no", false}, {"Y.", false}, {"yess", false},
                 {"y", true},    {"Y", true},  {"yes", true}, {" YES ", true}};
    for (const auto& c : cases) {
        writeBytes(SITE_FILE_NAME, HILLTOP_RECORD);
        const std::string tail = c.entry ? "Valley\nE\n2,21,0\nN\n48,51,0\nY\n-1\nN\n" : "";
        run(std::string(c.answer) + "\n" + tail);
        EXPECT_EQ(state.site.locationName, c.entry ? "Valley" : "Hilltop") << c.answer;
        EXPECT_EQ(fileBytes(SITE_FILE_NAME),
                  c.entry ? "-2.35,48.85,-3,\"Valley\",0\r\n" : HILLTOP_RECORD)
            << c.answer;
    }
}

// The elevation is a seventh item after the zone name (empty for a zone
// number).  The questions never ask it: a site entered anew over a stored
// one keeps its elevation, and a site at 0 m writes the five items alone.
TEST_F(SiteStep, ElevationIsKeptThroughTheEntryDialogue) {
    const struct {
        const char* stored;
        const char* typed;  // after "Y" to the modify question
        float elevation;
        const char* written;
    } cases[] = {
        {"73.5,45.5,1,\"Hilltop\",1,\"\",350\r\n", HILLTOP_ANSWERS.c_str(), 350,
         "73.5,45.5,1,\"Hilltop\",1,\"\",350\r\n"},
        {"73.5,45.5,1,\"Hilltop\",1,\"\",-12.5\r\n", "Paris\nE\n2,21,0\nN\n48,51,0\nN\nEurope/Paris\n", -12.5f,
         "-2.35,48.85,-5,\"Paris\",0,\"Europe/Paris\",-12.5\r\n"},
        {"73.5,45.5,1,\"Hilltop\",1,\"\",0\r\n", HILLTOP_ANSWERS.c_str(), 0, HILLTOP_RECORD.c_str()},
    };
    for (const auto& c : cases) {
        writeBytes(SITE_FILE_NAME, c.stored);
        run(std::string("Y\n") + c.typed);
        EXPECT_EQ(state.site.elevationM, c.elevation) << c.stored;
        EXPECT_EQ(fileBytes(SITE_FILE_NAME), c.written) << c.stored;
    }
    // Kept unchanged, the file is not written at all.
    writeBytes(SITE_FILE_NAME, "73.5,45.5,1,\"Hilltop\",1,\"\",350\r\n");
    run("N\n");
    EXPECT_EQ(state.site.elevationM, 350);
    EXPECT_EQ(fileBytes(SITE_FILE_NAME), "73.5,45.5,1,\"Hilltop\",1,\"\",350\r\n");
}

// A missing file leads to the entry dialogue without a word; a file that is
// there but cannot be used says why first.
TEST_F(SiteStep, UnreadableFileSaysWhyAndRunsTheEntryDialogue) {
    const struct {
        const char* content;  // nullptr: no file at all
        const char* reason;   // nullptr: no line
    } cases[] = {
        {nullptr, nullptr},
        {"", "the file is empty"},
        {"73.5,45.5,1,\"Hilltop\"\r\n", "it holds 4 of its 5 items"},
        {"73.5\r\n", "it holds 1 of its 5 items"},
        {"73.5,45.5,Eastern,\"Hilltop\",1\r\n", "item 3 (the time zone) is not a number"},
        {"73.5,45.5,1e999,\"Hilltop\",1\r\n", "item 3 (the time zone) is not a number"},
        {"73.5,45.5,1,\"Hilltop\",1,\"Mars/Olympus\"\r\n", "unknown time zone \"Mars/Olympus\""},
        {"73.5,45.5,1,\"Hilltop\",1,Eastern\r\n",
         "\"Eastern\" is not a time zone name of the form AREA/CITY (such as Europe/Paris); did you mean "
         "Canada/Eastern or US/Eastern?"},
        {"190,45.5,1,\"Hilltop\",1\r\n", "the longitude is beyond 180 degrees"},
        {"73.5,45.5,1,\"Hilltop\",1,\"\",high\r\n", "item 7 (the elevation) is not a number"},
        {"73.5,45.5,1,\"Hilltop\",1,\"\",9001\r\n", "the elevation is outside -500 to 9,000 metres"},
        {"73.5,45.5,1,\"Hilltop\",1,\"\",-501\r\n", "the elevation is outside -500 to 9,000 metres"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(SITE_FILE_NAME);
        if (c.content) writeBytes(SITE_FILE_NAME, c.content);
        const std::string screen = run(HILLTOP_ANSWERS);
        const std::string line =
            c.reason ? std::string("NOCTAVIR.DAT cannot be read: ") + c.reason + "; enter the site again\n" : "";
        EXPECT_EQ(screen.substr(0, line.size() + 10), line + "Location? ") << (c.content ? c.content : "(none)");
        EXPECT_EQ(fileBytes(SITE_FILE_NAME), HILLTOP_RECORD);
    }
}

// The reader takes the five items one by one, wherever the line ends fall.
TEST_F(SiteStep, ItemsOnSeparateLinesAndWithBlanks) {
    writeBytes(SITE_FILE_NAME, "-151.5\r\n-33.25\n 2, \"Far, far away\",0\r\n");
    const std::string screen = run("\n");
    EXPECT_NE(screen.find("Location :  Far, far away\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Longitude: E 151d 30m  0s\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Latitude : S  33d 15m  0s\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Time zone: Central\n"), std::string::npos);
    EXPECT_NE(screen.find("No daylight saving time in summer\n"), std::string::npos);
    EXPECT_EQ(state.site.lonDeg, -151);
    EXPECT_EQ(state.site.latDeg, -33);
}

TEST_F(SiteStep, AnyNonZeroDaylightFlagMeansDaylightSaving) {
    writeBytes(SITE_FILE_NAME, "73.5,45.5,1,\"Hilltop\",2\r\n");
    EXPECT_NE(run("N\n").find("\nDaylight saving time in summer\n"), std::string::npos);
}

// West and north unless E/e or S/s; the sign of the typed degrees acts on them only.
TEST_F(SiteStep, HemisphereLettersAndSigns) {
    const struct {
        const char* ew;
        const char* lon;
        const char* ns;
        const char* lat;
        double longitude, latitude;
    } cases[] = {
        {"W", "73,34,5", "N", "45,30,0", 73 + 34 / 60.0 + 5 / 3600.0, 45.5},
        {"w", "10,0,0", "n", "10,0,0", 10, 10},
        {"", "10,0,0", "", "10,0,0", 10, 10},
        {"X", "10,0,0", "Q", "10,0,0", 10, 10},
        {"E", "2,21,0", "S", "33,52,12", -(2 + 21 / 60.0), -(33 + 52 / 60.0 + 12 / 3600.0)},
        {"e", "2,21,0", "s", "0,30,0", -(2 + 21 / 60.0), -0.5},
        {"W", "-73,34,5", "N", "-1,30,0", 34 / 60.0 - 73 + 5 / 3600.0, 30 / 60.0 - 1},
        // Whole words in any case, blanks around them; anything else keeps the branch.
        {" East ", "2,21,0", "SOUTH", "0,30,0", -(2 + 21 / 60.0), -0.5},
        {"west", "10,0,0", "north", "10,0,0", 10, 10},
        {"Eastern", "10,0,0", "Southern", "10,0,0", 10, 10},
        {"E.", "10,0,0", "s s", "10,0,0", 10, 10},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(SITE_FILE_NAME);
        run(std::string("Here\n") + c.ew + "\n" + c.lon + "\n" + c.ns + "\n" + c.lat +
            "\nN\n-5\nN\n");
        EXPECT_FLOAT_EQ(state.site.longitudeWestDeg, float(c.longitude)) << c.ew << " " << c.lon;
        EXPECT_FLOAT_EQ(state.site.latitudeDeg, float(c.latitude)) << c.ns << " " << c.lat;
    }
}

// The UT difference u gives zone -(u + 4); a guess outside 0..6 is never kept.
TEST_F(SiteStep, ZoneConfirmationAndDifferenceWithUT) {
    const struct {
        const char* lon;
        const char* answers;  // to "Is this your time zone" and, when asked, the difference
        bool asked;
        float zone;
    } cases[] = {
        {"W\n75,0,0", "Y", false, 1},
        {"W\n75,0,0", "N\n-5", true, 1},
        {"W\n75,0,0", "n\n+1", true, -5},
        {"W\n75,0,0", "N\n-3.5", true, -0.5f},
        {"E\n2,21,0", "Y\n+1", true, -5},  // guess -4: asked even after Y
        {"W\n52,30,0", "y", false, 0},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(SITE_FILE_NAME);
        const std::string screen =
            run(std::string("Here\n") + c.lon + "\nN\n45,0,0\n" + c.answers + "\nN\n");
        EXPECT_EQ(screen.find("Difference with UT (EASTERN US: -5 )? ") != std::string::npos,
                  c.asked)
            << c.lon << " / " << c.answers;
        EXPECT_EQ(state.site.zoneNumber, c.zone) << c.lon << " / " << c.answers;
    }
}

// Degrees, minutes or seconds off the globe are refused with the reason and
// the parts asked again on a line of their own; the letter stands.
TEST_F(SiteStep, PartsOffTheGlobeAreAskedAgain) {
    const std::string screen = run("Here\nW\n181,0,0\n73,60,0\n73,30,0\nN\n90,0,1\n45,30,0\nY\nY\n");
    EXPECT_NE(screen.find("Longitude: W or E? W      (ddd,mm,ss)? 181,0,0\n"
                          "Redo from start (degrees of longitude are 180 at most)\n"
                          "      (ddd,mm,ss)? 73,60,0\n"
                          "Redo from start (minutes are below 60)\n"
                          "      (ddd,mm,ss)? 73,30,0\n"
                          "Latitude : N or S? N      (dd,mm,ss) ? 90,0,1\n"
                          "Redo from start (a latitude is 90 degrees at most)\n"
                          "      (dd,mm,ss) ? 45,30,0\n"),
              std::string::npos)
        << screen;
    EXPECT_EQ(fileBytes(SITE_FILE_NAME), "73.5,45.5,1,\"Here\",1\r\n");
}

// A zone name at the UT difference: the zone's standard time as the zone
// number (Paris UT+1, Sydney UT+10 whether January or July is its summer),
// no daylight question, and the name as the sixth item.
TEST_F(SiteStep, ZoneNameAtTheDifferenceWithUT) {
    const struct {
        const char* answers;
        const char* record;
    } cases[] = {
        {"Paris\nE\n2,21,0\nN\n48,51,0\nN\nEurope/Paris\n", "-2.35,48.85,-5,\"Paris\",0,\"Europe/Paris\"\r\n"},
        {"Sydney\nE\n151,12,36\nS\n33,52,12\nY\n \"Australia/Sydney\" \n",
         "-151.21,-33.87,-14,\"Sydney\",0,\"Australia/Sydney\"\r\n"},
        {"Boston\nW\n71,3,0\nN\n42,21,0\nno\nAmerica/New_York\n", "71.05,42.35,1,\"Boston\",0,\"America/New_York\"\r\n"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(SITE_FILE_NAME);
        const std::string screen = run(c.answers);
        EXPECT_NE(screen.find("\nDaylight saving time by the zone's own law\n"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("(Y/N)? ", screen.find("Difference")), std::string::npos) << screen;
        EXPECT_EQ(fileBytes(SITE_FILE_NAME), c.record);
        ASSERT_TRUE(state.site.namedZone.has_value());
    }
}

TEST_F(SiteStep, UnknownZoneNameIsAskedAgain) {
    const std::string screen = run("Paris\nE\n2,21,0\nN\n48,51,0\nN\nEurope/Pariss\nParis\nParee\n1\nN\n");
    const std::string question = "Difference with UT (EASTERN US: -5 )? ";
    EXPECT_NE(screen.find(question + "Europe/Pariss\nRedo from start (unknown time zone \"Europe/Pariss\")\n" +
                          question + "Paris\nRedo from start (hours from UT such as -5, or a zone name such as "
                          "Europe/Paris; did you mean Europe/Paris?)\n" + question + "Paree\nRedo from start (hours from UT such as -5, "
                          "or a zone name such as Europe/Paris)\n" + question + "1\nDaylight saving time in summer (Y/N)? N\n"),
              std::string::npos)
        << screen;
    EXPECT_EQ(fileBytes(SITE_FILE_NAME), "-2.35,48.85,-5,\"Paris\",0\r\n");
    EXPECT_FALSE(state.site.namedZone.has_value());
}

// Daylight saving with a difference with UT is the North American law: a
// site outside the Americas (by its longitude, 32 to 172 degrees west) is
// refused it with the reason and asked the difference again, where its
// zone's name gives its own law; no daylight saving stays possible.
TEST_F(SiteStep, NorthAmericanDaylightSavingOutsideTheAmericasIsAskedAgain) {
    const std::string question = "Difference with UT (EASTERN US: -5 )? ";
    const std::string refused =
        "Daylight saving time in summer (Y/N)? Y\n"
        "Redo from start (outside the Americas the zone's own law needs its name, such as Australia/Sydney)\n" +
        question;
    const struct {
        const char* answers;
        const char* record;
        bool refusedOnce;
    } cases[] = {
        {"Sydney\nE\n151,12,36\nS\n33,52,12\nN\n10\nY\nAustralia/Sydney\n",
         "-151.21,-33.87,-14,\"Sydney\",0,\"Australia/Sydney\"\r\n", true},
        {"Paris\nE\n2,21,0\nN\n48,51,0\nN\n1\nY\n1\nN\n", "-2.35,48.85,-5,\"Paris\",0\r\n", true},
        {"Azores\nW\n31,0,0\nN\n39,27,0\nN\n-1\nY\n-1\nN\n", "31,39.45,-3,\"Azores\",0\r\n", true},
        {"Noronha\nW\n32,25,0\nS\n3,51,0\nN\n-2\nY\n", "32.41667,-3.85,-2,\"Noronha\",1\r\n", false},
        {"Santiago\nW\n70,39,0\nS\n33,27,0\nY\nY\n", "70.65,-33.45,1,\"Santiago\",1\r\n", false},
        {"Nome\nW\n165,24,0\nN\n64,30,0\nN\n-9\nY\n", "165.4,64.5,5,\"Nome\",1\r\n", false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(SITE_FILE_NAME);
        const std::string screen = run(c.answers);
        EXPECT_EQ(screen.find(refused) != std::string::npos, c.refusedOnce) << screen;
        EXPECT_EQ(fileBytes(SITE_FILE_NAME), c.record) << c.answers;
    }
    // Input that ends after the refusal stops the run and writes nothing.
    std::filesystem::remove(SITE_FILE_NAME);
    console::useTestConsole("Paris\nE\n2,21,0\nN\n48,51,0\nN\n1\nY\n");
    EXPECT_THROW(dialogue::runSiteStep(), dialogue::Stopped);
    console::takeTestOutput();
    EXPECT_FALSE(std::filesystem::exists(SITE_FILE_NAME));
}

// A stored site that already holds such a site is used as it always was,
// with one line under it saying what gives the zone's own law.
TEST_F(SiteStep, StoredSiteOutsideTheAmericasWithDaylightSavingSaysWhatToDo) {
    writeBytes(SITE_FILE_NAME, "-2.35,48.85,-5,\"Paris\",1\r\n");
    EXPECT_EQ(run("N\n"),
              "Location :  Paris\n"
              "Longitude: E   2d 21m  0s\n"
              "Latitude : N  48d 51m  0s\n"
              "Time zone: Other\n"
              "Daylight saving time in summer\n"
              "For daylight saving by your zone's own law, modify the site and give its name, such as "
              "Europe/Paris\n"
              "\n"
              "Modify these coordinates (Y/N)? N\n");
    EXPECT_EQ(state.site.dstInSummer, 1);
    EXPECT_EQ(fileBytes(SITE_FILE_NAME), "-2.35,48.85,-5,\"Paris\",1\r\n");
}

// The clocks of the world run from 12 hours behind UT to 14 ahead: a
// difference beyond them (a slip such as -50 for -5) would print clock times
// such as "24:58" and "-8:52", so it is asked again with the range.
TEST_F(SiteStep, DifferenceWithUTBeyondEveryClockIsAskedAgain) {
    const std::string question = "Difference with UT (EASTERN US: -5 )? ";
    const std::string refused = "Redo from start (the difference with UT is -12 to 14 hours)\n";
    const struct {
        const char* typed;  // refused answers, then the one taken
        float zone;
    } cases[] = {
        {"-50\n-12", 8},
        {"14.5\n1e30\n14", -18},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(SITE_FILE_NAME);
        const std::string typed = c.typed;
        const std::string screen = run("Here\nE\n2,0,0\nN\n48,0,0\nN\n" + typed + "\nN\n");
        std::string expected;
        for (std::size_t start = 0, end; start < typed.size(); start = end + 1) {
            end = std::min(typed.find('\n', start), typed.size());
            expected += question + typed.substr(start, end - start) + "\n";
            if (end < typed.size()) expected += refused;
        }
        EXPECT_NE(screen.find(expected + "Daylight saving time in summer (Y/N)? "), std::string::npos) << screen;
        EXPECT_EQ(state.site.zoneNumber, c.zone) << typed;
    }
}

// The sixth item: a zone shown by its name; an empty one reads as five items.
TEST_F(SiteStep, StoredZoneNameIsShown) {
    writeBytes(SITE_FILE_NAME, "-2.35,48.85,-5,\"Paris\",0,\"Europe/Paris\"\r\n");
    EXPECT_EQ(run("N\n"),
              "Location :  Paris\n"
              "Longitude: E   2d 21m  0s\n"
              "Latitude : N  48d 51m  0s\n"
              "Time zone: Europe/Paris\n"
              "Daylight saving time by the zone's own law\n"
              "\n"
              "Modify these coordinates (Y/N)? N\n");
    ASSERT_TRUE(state.site.namedZone.has_value());
    EXPECT_EQ(state.site.namedZone->name, "Europe/Paris");

    writeBytes(SITE_FILE_NAME, "73.5,45.5,1,\"Hilltop\",1,\"\"\r\n");
    EXPECT_EQ(run("N\n"), HILLTOP_DISPLAY + "N\n");
    EXPECT_FALSE(state.site.namedZone.has_value());
}

// A zone of -5 (UT+1) read back shows as "Other".
TEST_F(SiteStep, OtherZoneReadsBackAsOther) {
    run("Here\nE\n2,21,0\nN\n48,51,0\nN\n+1\nN\n");
    const std::string screen = run("N\n");
    EXPECT_NE(screen.find("Time zone: Other\n"), std::string::npos) << screen;
}

// A double quote cannot live inside the quoted record item: it becomes an
// apostrophe, and the file reads back.
TEST_F(SiteStep, QuoteInLocationNameStillReadsBack) {
    run("Bob\"s hill\nW\n73,30,0\nN\n45,30,0\nY\nY\n");
    EXPECT_EQ(fileBytes(SITE_FILE_NAME), "73.5,45.5,1,\"Bob's hill\",1\r\n");
    const std::string screen = run("N\n");
    EXPECT_EQ(screen.rfind("Location :  Bob's hill\n", 0), 0u) << screen;
}

// End of input in the middle of the entry dialogue: the run stops and, once
// stopped, the stored site is exactly as it was.
TEST_F(SiteStep, EndOfInputInsideEntryKeepsTheOldFile) {
    writeBytes(SITE_FILE_NAME, HILLTOP_RECORD);
    console::useTestConsole("Y\nValley\nE\n2,21,0\n");
    try {
        (void)dialogue::runSiteStep();
        FAIL() << "the site step went on after the input ended";
    } catch (const dialogue::Stopped& stopped) {
        EXPECT_EQ(stopped.stop.message, console::INPUT_ENDED.message);
        EXPECT_EQ(console::stopRun(stopped.stop), 1);
    }
    EXPECT_EQ(fileBytes(SITE_FILE_NAME), HILLTOP_RECORD);
    EXPECT_EQ(namesHere(), std::vector<std::string>{SITE_FILE_NAME});
}

}  // namespace
