// The nights a chart is drawn from, against the report a user reads for the
// same comet, site and days, and the Moon's nights against PyEphem.
#include "chart/run_chart.hpp"

#include "elements/mpc_line.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../e2e/run_helpers.hpp"
#include "neowise_run.hpp"
#include "tz/named_zone.hpp"

namespace {

using chart_test::neowiseRequest;

TEST(ChartNights, TitleAndNightsFollowTheRequest) {
    const chart::ChartData data = chart_test::chartDataOf(neowiseRequest(30, 3));
    EXPECT_EQ(data.cometName, "C/2020 F3 NEOWISE");
    EXPECT_EQ(data.siteName, "Hilltop");
    EXPECT_FLOAT_EQ(data.latitudeDeg, 45.5);
    EXPECT_FLOAT_EQ(data.longitudeEastDeg, -73.57);  // east positive on the chart
    EXPECT_EQ(data.zoneName, "UT-5 with North American daylight saving");
    ASSERT_EQ(data.nights.size(), 3u);
    // Across the end of the month.
    EXPECT_EQ(data.nights[0].isoDate, "2020-07-30");
    EXPECT_EQ(data.nights[2].isoDate, "2020-08-01");
    // The element file gives no H and k: no magnitude is made up.
    for (const auto& night : data.nights) EXPECT_FALSE(night.magnitude);
}

TEST(ChartNights, TheZoneIsNamedAsTheUserGaveIt) {
    const struct {
        float zoneNumber, dst;
        const char* name;
    } cases[] = {{1, 0, "UT-5"}, {-4, 0, "UT"}, {-9.5f, 0, "UT+5:30"}, {-0.5f, 0, "UT-3:30"},
                 {1, 1, "UT-5 with North American daylight saving"}};
    for (const auto& c : cases)
        EXPECT_EQ(chart::zoneNameOf(civil::ZoneClock::northAmerican(c.zoneNumber, c.dst, 0)), c.name);
    const tz::ZoneLookup paris = tz::findZone("Europe/Paris");
    ASSERT_TRUE(paris.zone) << paris.reason;
    EXPECT_EQ(chart::zoneNameOf(civil::ZoneClock::named(*paris.zone)), "Europe/Paris");
}

TEST(ChartNights, DayCountsAsTheReportCountsThem) {
    EXPECT_EQ(chart_test::chartDataOf(neowiseRequest(10, 2.5f)).nights.size(), 3u);
    EXPECT_EQ(chart_test::chartDataOf(neowiseRequest(10, 0)).nights.size(), 1u);
}

TEST(ChartNights, MagnitudeFromTheGivenParameters) {
    report::RunRequest request = neowiseRequest(23, 1);
    request.elements.absoluteMagnitude = 6.0;
    request.elements.slopeParameter = 4.0;
    const chart::ChartData data = chart_test::chartDataOf(request);
    ASSERT_EQ(data.nights.size(), 1u);
    // PyEphem, the same elements and H, k at 2020-07-23 0h UT: 3.19,
    // elongation 37.51 degrees, in Ursa Major.
    ASSERT_TRUE(data.nights[0].magnitude);
    EXPECT_NEAR(*data.nights[0].magnitude, 3.19, 0.02);
    EXPECT_NEAR(data.nights[0].elongationDeg, 37.51, 0.1);
    EXPECT_EQ(data.nights[0].constellation.value_or(""), "UMa");
}

// The CSV of `cometeph report` for the same options, one map of column to
// field per day.
std::vector<std::map<std::string, std::string>> reportCsv(const std::vector<std::string>& options) {
    e2e::ScratchDir dir;
    std::vector<std::string> args = {"report", "--format", "csv"};
    args.insert(args.end(), options.begin(), options.end());
    const auto run = e2e::runCommand(dir.path(), args);
    EXPECT_EQ(run.status, 0) << run.err;
    std::istringstream in(run.out);
    const auto fields = [](std::string line) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // RFC 4180 ends lines in CR LF
        std::vector<std::string> out;
        std::stringstream s(line);
        for (std::string f; std::getline(s, f, ',');) out.push_back(f);
        if (!line.empty() && line.back() == ',') out.emplace_back();
        return out;
    };
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = fields(line);
    std::vector<std::map<std::string, std::string>> rows;
    while (std::getline(in, line)) {
        const std::vector<std::string> values = fields(line);
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < header.size() && i < values.size(); ++i) row[header[i]] = values[i];
        rows.push_back(row);
    }
    return rows;
}

// The magnitude curve, the elongation, the constellations along the track and
// every plotted value are the CSV's numbers for the same run, by either method.
TEST(ChartNights, EveryPlottedValueIsTheReportsCsvValue) {
    for (const auto& [method, name] :
         {std::pair{report::Method::Classic, "classic"}, {report::Method::Precise, "precise"}}) {
        SCOPED_TRACE(name);
        const auto csv = reportCsv({"--elements", e2e::sourcePath("examples/neowise.txt"), "--magnitude", "6.0,4.0",
                                    "--from", "2020-07-08", "--days", "24", "--equinox", "1950", "--lat", "45.5",
                                    "--lon", "-73.57", "--zone", "-5", "--dst", "yes", "--method", name});
        report::RunRequest request = neowiseRequest(8, 24, 1950);
        request.method = method;
        request.elements.absoluteMagnitude = 6.0;
        request.elements.slopeParameter = 4.0;
        const chart::ChartData data = chart_test::chartDataOf(request);
        ASSERT_EQ(csv.size(), data.nights.size());
        // The CSV writes each number in the fewest digits that read back to it:
        // a 32-bit value as a float, a 64-bit one as a double.
        const auto asFloat = [](const std::optional<double>& v) { return v ? std::to_string(float(*v)) : "none"; };
        const auto csvFloat = [](const std::string& f) { return f.empty() ? "none" : std::to_string(std::stof(f)); };
        for (std::size_t i = 0; i < csv.size(); ++i) {
            const auto& row = csv[i];
            const chart::ChartNight& n = data.nights[i];
            SCOPED_TRACE(n.isoDate);
            EXPECT_EQ(row.at("date"), n.isoDate);
            ASSERT_TRUE(n.magnitude);
            EXPECT_EQ(std::stod(row.at("magnitude")), *n.magnitude);
            EXPECT_EQ(std::stod(row.at("elongation_deg")), n.elongationDeg);
            EXPECT_EQ(row.at("constellation"), n.constellation.value_or(""));
            EXPECT_EQ(std::stod(row.at("ra_h")), n.raHours);
            EXPECT_EQ(std::stod(row.at("dec_deg")), n.decDeg);
            EXPECT_EQ(std::stoi(row.at("moon_phase_pct")), int(n.moonPhasePercent));
            EXPECT_EQ(csvFloat(row.at("astronomical_dawn_alt_deg")), asFloat(n.morningAstronomicalAltDeg));
            EXPECT_EQ(csvFloat(row.at("nautical_dawn_alt_deg")), asFloat(n.morningNauticalAltDeg));
            EXPECT_EQ(csvFloat(row.at("nautical_dusk_alt_deg")), asFloat(n.eveningNauticalAltDeg));
            EXPECT_EQ(csvFloat(row.at("astronomical_dusk_alt_deg")), asFloat(n.eveningAstronomicalAltDeg));
        }
    }
}

// 3I/ATLAS on a hyperbola of e = 6.1: from 2025 December 23 the orbit
// solver finds no position (the report's ERROR days).  Such a night has no
// elongation, no magnitude and no place on the track; a made-up 0 degrees
// would draw the elongation curve down to the axis.
TEST(ChartNights, ADayWithoutAPositionHasNoElongation) {
    const auto reading = elements::readCometLine(
        "0003I         2025 10 29.4827  1.356487  6.139686  128.0071  322.1547  175.1129"
        "  20251121  11.8  4.0  3I/ATLAS                                                 MPEC 2025-YF1");
    ASSERT_TRUE(reading.entry);
    report::RunRequest request = neowiseRequest(1, 1);
    request.elements = reading.entry->elements;
    request.firstDay = {.year = 2025, .month = 12, .day = 20};
    request.dayCount = 10;
    const chart::ChartData data = chart_test::chartDataOf(request);
    ASSERT_EQ(data.nights.size(), 10u);
    EXPECT_TRUE(std::isfinite(data.nights[0].elongationDeg));
    EXPECT_TRUE(data.nights[0].magnitude);
    const chart::ChartNight& lost = data.nights.back();
    SCOPED_TRACE(lost.isoDate);
    ASSERT_FALSE(std::isfinite(lost.raHours));
    EXPECT_FALSE(lost.magnitude);
    EXPECT_FALSE(std::isfinite(lost.elongationDeg)) << lost.elongationDeg;
}

// The dark window runs from the evening's astronomical twilight to the next
// dawn.  PyEphem's Moon over those windows of July 2020 at the same site:
// up on the nights of July 1-16 and 24-31 (highest 5 to 27 degrees), down
// on July 18-22 (highest -6.9 to -14.1 degrees).  July 17 and 23 peak within
// a degree of the horizon, inside the program's Moon's own error, and are
// not asked.
TEST(ChartNights, MoonUpInTheDarkWindowAsPyEphemHasIt) {
    const chart::ChartData data = chart_test::chartDataOf(neowiseRequest(1, 31));
    ASSERT_EQ(data.nights.size(), 31u);
    for (int day = 1; day <= 31; ++day) {
        if (day == 17 || day == 23) continue;
        const bool up = day <= 16 || day >= 24;
        EXPECT_EQ(data.nights[std::size_t(day - 1)].moonUpInDarkWindow, up) << "night of July " << day;
    }
    // The phase is the report's: full on July 5, new on July 20.
    EXPECT_GE(data.nights[4].moonPhasePercent, 98);
    EXPECT_LE(data.nights[19].moonPhasePercent, 1);
}

TEST(ChartNights, NoDarkWindowWithoutAstronomicalTwilight) {
    // At 52 N in late June the Sun goes 12 but never 18 degrees down: the full Moon
    // of 2021-06-24 is up, but there is no dark window for it to spoil.
    report::RunRequest request = neowiseRequest(1, 3);
    request.site.latitudeDeg = 52.0f;
    request.firstDay = {.year = 2021, .month = 6, .day = 23};
    const chart::ChartData data = chart_test::chartDataOf(request);
    for (const auto& night : data.nights) {
        EXPECT_FALSE(night.eveningAstronomicalAltDeg);
        EXPECT_FALSE(night.moonUpInDarkWindow);
        EXPECT_TRUE(night.eveningNauticalAltDeg);
    }
}

// The report the dialogue writes for the same site, comet and days, cut
// into its columns.
struct PrintedDay {
    std::string first, second;  // the day's two lines after the leading tab
};

std::vector<PrintedDay> dialogueReport(const std::string& equinox, const std::string& firstDay, int days) {
    e2e::ScratchDir dir;
    dir.write("NOCTAVIR.DAT", e2e::siteRecord(73.57, 45.5, 1, "Hilltop", 1));
    const std::string answers = "N\nF\n" + e2e::sourcePath("examples/neowise.txt") + "\n" + equinox +
                                "\nF\nreport.txt\n" + firstDay + "\n" + std::to_string(days) + "\n";
    const auto run = e2e::runPiped(dir.path(), answers);
    EXPECT_EQ(run.status, 0) << run.screen;
    const std::string text = dir.read("report.txt");
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const auto end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    std::vector<PrintedDay> out;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        // A day's first line starts with its six date digits.
        const std::string& l = lines[i];
        if (l.size() < 75 || l.compare(0, 3, "   ") != 0 || !std::isdigit(static_cast<unsigned char>(l[3]))) continue;
        out.push_back({l.substr(3), lines[i + 1].substr(3)});
        ++i;
    }
    return out;
}

double number(const std::string& text) { return std::stod(text); }

struct ReportCase {
    const char* equinox;  // the answer to the equinox question
    float year;
    // The printed RA (0.1 minute) and Dec (whole arcminute) are rounded from
    // the place at 2000.0 already rounded, then precessed: at another equinox
    // the printed figures may stand a whole unit from the unrounded place.
    double raMinutesTolerance, decArcminTolerance;
};

class ChartAgainstReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ChartAgainstReport, CurvesAndTrackAreTheReportsColumns) {
    const ReportCase& c = GetParam();
    constexpr int DAYS = 24;
    const auto printed = dialogueReport(c.equinox, "2020,7,8", DAYS);
    const chart::ChartData data = chart_test::chartDataOf(neowiseRequest(8, DAYS, c.year));
    ASSERT_EQ(printed.size(), std::size_t(DAYS));
    ASSERT_EQ(data.nights.size(), std::size_t(DAYS));
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const auto& p = printed[i];
        const auto& n = data.nights[i];
        SCOPED_TRACE(n.isoDate);
        EXPECT_EQ(p.first.substr(0, 6), n.isoDate.substr(2, 2) + n.isoDate.substr(5, 2) + n.isoDate.substr(8, 2));
        // DAWN, NA-D, NA-T, TWIL: a clock, then the altitude through ###.#.
        const std::optional<double> altitudes[] = {n.morningAstronomicalAltDeg, n.morningNauticalAltDeg,
                                                   n.eveningNauticalAltDeg, n.eveningAstronomicalAltDeg};
        for (std::size_t k = 0; k < 4; ++k) {
            const std::string clock = p.second.substr(6 + 17 * k, 5);
            const std::string altitude = p.second.substr(12 + 17 * k, 5);
            if (clock == "--:--") {
                EXPECT_FALSE(altitudes[k]) << "moment " << k;
            } else {
                ASSERT_TRUE(altitudes[k]) << "moment " << k;
                EXPECT_NEAR(*altitudes[k], number(altitude), 0.05 + 1e-4) << "moment " << k;
            }
        }
        // RA "##h##.#", DEC "####d##m".
        const double raMinutes = number(p.first.substr(15, 2)) * 60 + number(p.first.substr(18, 4));
        double diff = n.raHours * 60 - raMinutes;
        diff -= 1440 * std::round(diff / 1440);
        EXPECT_LE(std::fabs(diff), c.raMinutesTolerance) << p.first;
        const std::string degrees = p.first.substr(22, 4);
        const double arcmin = std::fabs(number(degrees)) * 60 + number(p.first.substr(27, 2));
        const double decArcmin = degrees.find('-') != std::string::npos ? -arcmin : arcmin;
        EXPECT_LE(std::fabs(n.decDeg * 60 - decArcmin), c.decArcminTolerance) << p.first;
    }
}

INSTANTIATE_TEST_SUITE_P(Equinoxes, ChartAgainstReport,
                         ::testing::Values(ReportCase{"", 2000, 0.05 + 1e-4, 0.5 + 1e-3},
                                           ReportCase{"1950", 1950, 0.1 + 1e-4, 1.0 + 1e-3}));

}  // namespace
