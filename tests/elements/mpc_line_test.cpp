#include "elements/mpc_line.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "excerpt.hpp"

namespace {

using elements::readCometLine;

struct ExpectedComet {
    int line;
    const char* designation;
    const char* name;
    float year;
    float month;
    double day;
    double q;
    double e;
    double periArgument;
    double ascNode;
    double inclination;
    elements::EpochDate epoch;
    double h;
    double k;
    const char* reference;
};

// Every line of the excerpt, its values as the line prints them and the
// designation as its name columns write it.
const ExpectedComet EXCERPT[] = {
    {1, "A/2019 T1", "A/2019 T1", 2021, 1, 14.7575, 4.273279, 0.889535, 90.9529, 6.9201, 120.8007, {2026, 1, 3}, 13.0, 2.0, "MPEC 2023-N01"},
    {2, "C/1995 O1", "C/1995 O1 (Hale-Bopp)", 1997, 3, 30.4304, 0.912227, 0.994925, 130.4142, 281.9511, 89.6364, {2026, 1, 3}, -2.0, 4.0, "MPEC 2022-S20"},
    {3, "C/2017 K2", "C/2017 K2 (PANSTARRS)", 2022, 12, 18.1257, 1.800175, 0.998586, 236.1544, 88.2216, 87.6389, {2026, 1, 3}, 1.5, 4.0, "MPEC 2025-YF1"},
    {4, "C/2021 A1", "C/2021 A1 (Leonard)", 2022, 1, 4.0744, 0.614509, 1.000275, 225.1172, 255.9027, 132.7370, {2026, 1, 3}, 8.5, 4.0, "MPC181179"},
    {5, "C/2022 E3", "C/2022 E3 (ZTF)", 2023, 1, 12.3905, 1.115660, 1.000014, 145.8509, 302.4919, 109.1799, {2026, 1, 3}, 7.5, 4.0, "MPC186629"},
    {6, "C/2023 A3", "C/2023 A3 (Tsuchinshan-ATLAS)", 2024, 9, 27.7603, 0.391577, 1.000154, 308.5388, 21.6082, 139.1085, {2026, 1, 3}, 6.5, 3.2, "MPEC 2025-YF1"},
    {7, "C/2024 G3", "C/2024 G3 (ATLAS)", 2025, 1, 13.4227, 0.093630, 1.000007, 108.1545, 220.3888, 116.8464, {2026, 1, 3}, 9.0, 4.0, "MPC184412"},
    {8, "P/2024 R3", "P/2024 R3 (PANSTARRS)", 2024, 5, 9.1977, 2.344603, 0.267987, 309.5700, 33.0744, 14.7002, {2026, 1, 3}, 15.0, 4.0, "MPC181185"},
    {9, "C/2025 R3", "C/2025 R3 (PANSTARRS)", 2026, 4, 19.8938, 0.498594, 1.000341, 162.2266, 38.6929, 124.7302, {2026, 1, 3}, 12.2, 4.0, "MPEC 2025-YF1"},
    {10, "1P", "1P/Halley", 2061, 8, 12.2783, 0.572150, 0.967961, 112.3878, 59.4893, 162.1619, {2026, 1, 3}, 5.5, 3.2, "MPEC 2025-W75"},
    {11, "2P", "2P/Encke", 2027, 2, 10.2378, 0.338838, 0.847233, 187.2802, 334.0174, 11.3469, {2026, 1, 3}, 11.5, 6.0, "MPEC 2025-XC7"},
    {12, "12P", "12P/Pons-Brooks", 2024, 4, 21.1686, 0.781434, 0.954716, 199.0208, 255.8599, 74.1798, {2026, 1, 3}, 5.0, 6.0, "MPEC 2025-XC7"},
    {13, "13P", "13P/Olbers", 2024, 6, 30.1310, 1.175335, 0.930579, 64.4262, 85.8456, 44.6627, {2026, 1, 3}, 5.0, 6.0, "MPEC 2025-W75"},
    {14, "29P", "29P/Schwassmann-Wachmann", 2019, 4, 26.9921, 5.797242, 0.043010, 51.8364, 312.4017, 9.3552, {2026, 1, 3}, 4.0, 4.0, "MPEC 2025-YF1"},
    {15, "67P", "67P/Churyumov-Gerasimenko", 2028, 4, 9.3549, 1.211619, 0.649696, 22.2275, 36.3029, 3.8672, {2026, 1, 3}, 11.0, 4.0, "MPEC 2025-W75"},
    {16, "73P", "73P/Schwassmann-Wachmann", 2027, 12, 20.4620, 0.899411, 0.705366, 213.4887, 53.6230, 6.3347, {2026, 1, 3}, 11.5, 6.0, "MPEC 2025-W75"},
    {17, "73P-BT", "73P-BT/Schwassmann-Wachmann", 2028, 1, 21.4567, 0.944576, 0.693255, 78.1024, 190.1112, 10.6068, {2026, 1, 3}, 11.5, 6.0, "MPC106348"},
    {18, "141P", "141P/Machholz", 2026, 4, 22.9913, 0.807467, 0.735830, 153.6473, 241.7735, 13.9604, {2026, 1, 3}, 12.0, 12.0, "MPEC 2025-W75"},
    {19, "141P-A", "141P-A/Machholz", 2026, 4, 23.3551, 0.807478, 0.735851, 241.9365, 153.4949, 13.9425, {2026, 1, 3}, 12.0, 12.0, "MPEC 2015-KD9"},
    {20, "141P-D", "141P-D/Machholz", 2026, 5, 18.6080, 0.806866, 0.736786, 242.1852, 153.2197, 13.8342, {2026, 1, 3}, 12.0, 12.0, "MPC 37026"},
    {21, "141P-H", "141P-H/Machholz", 2026, 4, 1.7809, 0.808381, 0.734578, 153.6219, 241.8488, 14.0166, {2026, 1, 3}, 18.5, 4.0, "MPC186636"},
    {22, "141P-I", "141P-I/Machholz", 2026, 4, 13.6250, 0.807300, 0.735079, 241.9464, 153.4502, 13.9425, {2026, 1, 3}, 17.5, 4.0, "MPEC 2022-SU8"},
    {23, "2I", "2I/Borisov", 2019, 12, 9.0572, 1.997724, 3.345952, 209.2911, 307.8024, 44.2624, {2025, 11, 21}, 11.0, 4.0, "MPEC 2025-R69"},
    {24, "3I", "3I/ATLAS", 2025, 10, 29.4827, 1.356487, 6.139686, 128.0071, 322.1547, 175.1129, {2025, 11, 21}, 11.8, 4.0, "MPEC 2025-YF1"},
    {25, "3D-A", "3D-A/Biela", 2024, 12, 2.1337, 0.827077, 0.767124, 192.1407, 276.6828, 7.2156, {2026, 1, 3}, 11.0, 6.0, "76, 1135"},
};

// Each real line reads as its printed values, exactly as those decimals
// read as numbers, with LF, CR LF or no line end.
TEST(CometLine, RealLinesReadAsPrinted) {
    const auto lines = excerpt::lines();
    ASSERT_EQ(lines.size(), std::size(EXCERPT));
    for (const ExpectedComet& c : EXCERPT) {
        const std::string& line = lines[std::size_t(c.line - 1)];
        for (const std::string& form : {line, line + "\n", line + "\r\n"}) {
            SCOPED_TRACE(form);
            const auto reading = readCometLine(form);
            ASSERT_TRUE(reading.entry) << elements::faultText(reading.fault);
            const elements::CatalogueEntry& got = *reading.entry;
            EXPECT_EQ(got.designation, c.designation);
            EXPECT_EQ(got.elements.cometName, c.name);
            EXPECT_EQ(got.elements.elementEquinox, 2000.0f);
            EXPECT_EQ(got.elements.periYear, c.year);
            EXPECT_EQ(got.elements.periMonth, c.month);
            EXPECT_EQ(got.elements.periDay, c.day);
            EXPECT_EQ(got.elements.periDistance, c.q);
            EXPECT_EQ(got.elements.eccentricity, c.e);
            EXPECT_EQ(got.elements.periArgument, c.periArgument);
            EXPECT_EQ(got.elements.ascNode, c.ascNode);
            EXPECT_EQ(got.elements.inclination, c.inclination);
            ASSERT_TRUE(got.epoch);
            EXPECT_EQ(got.epoch->year, c.epoch.year);
            EXPECT_EQ(got.epoch->month, c.epoch.month);
            EXPECT_EQ(got.epoch->day, c.epoch.day);
            EXPECT_EQ(got.elements.absoluteMagnitude, c.h);
            EXPECT_EQ(got.elements.slopeParameter, c.k);
            EXPECT_EQ(got.reference, c.reference);
        }
    }
}

// Packed designations the excerpt does not hold: a fragment of a
// provisional comet, cycle counts of 100 and more, a comet of the 1800s.
TEST(CometLine, PackedDesignations) {
    const std::string encke = excerpt::lines()[10];
    const struct {
        const char* columns1to12;
        const char* designation;
    } cases[] = {
        {"    CK19Y04b", "C/2019 Y4-B"},
        {"    CK20FA50", "C/2020 F105"},
        {"    PK21Ab10", "P/2021 A371"},
        {"    CI82R010", "C/1882 R1"},
        {"    XJ90A120", "X/1990 A12"},
        {"0022P       ", "22P"},
        {"0057P      c", "57P-C"},
    };
    for (const auto& c : cases) {
        const auto reading = readCometLine(excerpt::withColumns(encke, 1, c.columns1to12));
        ASSERT_TRUE(reading.entry) << c.columns1to12 << ": " << elements::faultText(reading.fault);
        EXPECT_EQ(reading.entry->designation, c.designation);
    }
}

// Comets first designated as minor planets read under that designation,
// and so does every line of each real catalogue kept beside the program's
// sources (a whole current file may be put there to hold it to the same).
TEST(CometLine, EveryDesignationOfRealFilesReads) {
    const auto styled = excerpt::lines(excerpt::minorPlanetStylePath());
    const struct {
        const char* designation;
        const char* name;
    } expected[] = {
        {"C/2014 UN271", "C/2014 UN271 (Bernardinelli-Bernstein)"},
        {"C/2022 QE78", "C/2022 QE78"},
        {"P/2017 TW13", "P/2017 TW13"},
        {"P/1999 XN120", "P/1999 XN120"},
    };
    ASSERT_EQ(styled.size(), std::size(expected));
    for (std::size_t k = 0; k < styled.size(); ++k) {
        const auto reading = readCometLine(styled[k]);
        ASSERT_TRUE(reading.entry) << styled[k] << ": " << elements::faultText(reading.fault);
        EXPECT_EQ(reading.entry->designation, expected[k].designation);
        EXPECT_EQ(reading.entry->elements.cometName, expected[k].name);
    }

    std::size_t files = 0;
    const std::filesystem::path shared = COMETEPH_SOURCE_DIR "/../shared/comets/mpc";
    std::error_code ec;
    for (const auto& file : std::filesystem::directory_iterator(shared, ec)) {
        if (file.path().extension() != ".txt") continue;
        ++files;
        std::size_t number = 0;
        for (const std::string& line : excerpt::lines(file.path().string())) {
            ++number;
            if (line.find_first_not_of(" \r") == std::string::npos) continue;
            const auto reading = readCometLine(line);
            EXPECT_TRUE(reading.entry) << file.path() << " line " << number << ": "
                                       << elements::faultText(reading.fault);
        }
    }
    if (files == 0) GTEST_SKIP() << "no catalogue in " << shared;
}

// Optional columns left blank or cut off with the line: the comet is read
// without them.  A blank name gives the designation as the name.
TEST(CometLine, ShortLinesAndBlankOptionalFields) {
    const std::string hale = excerpt::lines()[1];
    const auto blankMagnitude = readCometLine(excerpt::withColumns(hale, 92, "         "));
    ASSERT_TRUE(blankMagnitude.entry);
    EXPECT_FALSE(blankMagnitude.entry->elements.absoluteMagnitude);
    EXPECT_FALSE(blankMagnitude.entry->elements.slopeParameter);

    const auto toInclination = readCometLine(hale.substr(0, 79));
    ASSERT_TRUE(toInclination.entry) << elements::faultText(toInclination.fault);
    EXPECT_EQ(toInclination.entry->elements.inclination, 89.6364);
    EXPECT_EQ(toInclination.entry->elements.cometName, "C/1995 O1");
    EXPECT_FALSE(toInclination.entry->epoch);
    EXPECT_FALSE(toInclination.entry->elements.absoluteMagnitude);
    EXPECT_TRUE(toInclination.entry->reference.empty());

    const auto toName = readCometLine(hale.substr(0, 124));
    ASSERT_TRUE(toName.entry);
    EXPECT_EQ(toName.entry->elements.cometName, "C/1995 O1 (Hale-Bopp)");
    EXPECT_TRUE(toName.entry->reference.empty());

    // e = 1 exactly is a parabola, and kept as one.
    const auto parabola = readCometLine(excerpt::withColumns(hale, 42, "1.000000"));
    ASSERT_TRUE(parabola.entry);
    EXPECT_EQ(parabola.entry->elements.eccentricity, 1.0);
}

// Lines that are not comet lines name the field and what was found.
TEST(CometLine, MalformedLinesSayWhy) {
    const std::string hale = excerpt::lines()[1];
    using excerpt::withColumns;
    const struct {
        std::string line;
        const char* fault;
    } cases[] = {
        {withColumns(hale, 31, " abcdefgh"), "perihelion distance (columns 31-39) \"abcdefgh\" is not a number"},
        {withColumns(hale, 31, " 0.000000"), "perihelion distance (columns 31-39) \"0.000000\" is out of range"},
        {withColumns(hale, 31, "-0.912227"), "perihelion distance (columns 31-39) \"-0.912227\" is out of range"},
        {withColumns(hale, 31, "  1.0e-01"), "perihelion distance (columns 31-39) \"1.0e-01\" is not a number"},
        {withColumns(hale, 31, "      inf"), "perihelion distance (columns 31-39) \"inf\" is not a number"},
        {withColumns(hale, 31, "      nan"), "perihelion distance (columns 31-39) \"nan\" is not a number"},
        {withColumns(hale, 31, "         "), "perihelion distance (columns 31-39) is blank"},
        {withColumns(hale, 42, "-0.99492"), "eccentricity (columns 42-49) \"-0.99492\" is out of range"},
        {withColumns(hale, 20, "13"), "perihelion month (columns 20-21) \"13\" is out of range"},
        {withColumns(hale, 20, "00"), "perihelion month (columns 20-21) \"00\" is out of range"},
        {withColumns(hale, 20, "3."), "perihelion month (columns 20-21) \"3.\" is not a whole number"},
        {withColumns(hale, 23, "33.0000"), "perihelion day (columns 23-29) \"33.0000\" is out of range"},
        {withColumns(hale, 23, "-1.0000"), "perihelion day (columns 23-29) \"-1.0000\" is out of range"},
        {withColumns(hale, 23, "30.4 04"), "perihelion day (columns 23-29) \"30.4 04\" is not a number"},
        {withColumns(hale, 15, "19X7"), "perihelion year (columns 15-18) \"19X7\" is not a whole number"},
        {withColumns(hale, 52, "400.0000"), "argument of perihelion (columns 52-59) \"400.0000\" is out of range"},
        {withColumns(hale, 72, "189.6364"), "inclination (columns 72-79) \"189.6364\" is out of range"},
        {withColumns(hale, 82, "2026AB03"), "epoch (columns 82-89) \"2026AB03\" is not a date YYYYMMDD"},
        {withColumns(hale, 82, "20261303"), "epoch (columns 82-89) \"20261303\" is out of range"},
        {withColumns(hale, 92, "ab.c"), "absolute magnitude (columns 92-95) \"ab.c\" is not a number"},
        {withColumns(hale, 5, "Q"), "orbit type (column 5) \"Q\" is not one of C, P, D, X, I, A"},
        {withColumns(hale, 6, "K95o010"), "provisional designation (columns 6-12) \"K95o010\" is not a packed designation"},
        {withColumns(hale, 1, "0001"), "provisional designation (columns 6-12) \"J95O010\" is not blank or a fragment"},
        {withColumns(hale, 1, "00x1"), "periodic number (columns 1-4) \"00x1\" is not a whole number"},
        {withColumns(hale, 110, std::string(1, '\0')), "column 110 \"\\x00\" holds a NUL byte"},
        {withColumns(hale, 23, "\t"), "column 23 \"\\x09\" holds a control character"},
        {withColumns(hale, 40, "12"), "columns 40-41 \"12\" should be blank"},
        {" " + hale, "columns 13-14 \"0\" should be blank"},
        {hale.substr(0, 60), "ascending node (columns 62-69) is cut off: the line ends at column 60"},
        {hale.substr(0, 77), "inclination (columns 72-79) \"89.63\" is cut off: the line ends at column 77"},
        {hale.substr(0, 94), "absolute magnitude (columns 92-95) \"-2.\" is cut off: the line ends at column 94"},
        {hale + std::string(400, 'x'), "line \"CJ95O010  1997 03 30.430...\" is longer than 512 characters"},
        {"", "periodic number (columns 1-4) is cut off: the line ends at column 0"},
    };
    for (const auto& c : cases) {
        const auto reading = readCometLine(c.line);
        EXPECT_FALSE(reading.entry) << c.line;
        EXPECT_EQ(elements::faultText(reading.fault), c.fault);
    }
}

}  // namespace
