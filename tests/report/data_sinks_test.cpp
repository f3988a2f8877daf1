#include "report/data_sinks.hpp"

#include <gtest/gtest.h>

#include <string>

#include "../collected_output.hpp"

namespace {

struct IsoCase {
    civil::Date table;
    daily::EventTime time;
    double hoursBehindUt;  // hours the clock is behind UT
    const char* expected;
};

TEST(IsoLocalTime, CarriesTheMomentToTheDateItFallsOn) {
    const IsoCase cases[] = {
        {{2020, 7, 10}, {0, 47, 0}, 4, "2020-07-10T00:47-04:00"},
        // An evening twilight after midnight, at the end of a month and of a year.
        {{2020, 7, 31}, {0, 5, 1}, -2, "2020-08-01T00:05+02:00"},
        {{1999, 12, 31}, {1, 0, 1}, 0, "2000-01-01T01:00+00:00"},
        // A leap day, and a morning moment carried back over it.
        {{2024, 2, 28}, {23, 59, 1}, -10.5, "2024-02-29T23:59+10:30"},
        {{2024, 3, 1}, {23, 30, -1}, 3.5, "2024-02-29T23:30-03:30"},
        // A clock reading of 24:00 is the next midnight.
        {{2021, 12, 31}, {24, 0, 0}, 5, "2022-01-01T00:00-05:00"},
    };
    for (const IsoCase& c : cases) {
        EXPECT_EQ(report::isoLocalTime(c.table, c.time, c.hoursBehindUt), c.expected);
    }
}

TEST(DecimalOf, GivesTheFloatsShortestDecimal) {
    EXPECT_EQ(report::decimalOf(1.35f), 1.35);
    EXPECT_EQ(report::decimalOf(0.9141420f), 0.914142);
    EXPECT_EQ(report::decimalOf(-0.0f), 0.0);
}

TEST(CsvSink, QuotesOnlyFieldsThatNeedIt) {
    std::string written;
    console::OutputPtr output = test_files::collectedInto(written);
    report::RunRequest request;
    request.elements.periYear = 2020;
    request.elements.periMonth = 7;
    request.elements.periDay = 3.6789;
    request.elements.periDistance = 0.2946512;
    request.elements.eccentricity = 0.999178;
    auto sink = report::csvSink(request, std::move(output));
    ASSERT_TRUE(sink->begin({}));
    daily::DayRecord day;
    day.date = {2020, 7, 10};
    day.weekday = 5;
    day.zoneLabel = "a,\"b";  // no real label holds these; the quoting must hold
    ASSERT_TRUE(sink->day(day, std::nullopt));
    ASSERT_TRUE(sink->finish());
    const std::size_t headerEnd = written.find("\r\n");
    ASSERT_NE(headerEnd, std::string::npos);
    EXPECT_EQ(written.substr(0, 22), "date,weekday,tz,utc_of");
    EXPECT_EQ(written.substr(headerEnd + 2, 36), "2020-07-10,Fri,\"a,\"\"b\",0,,,,,,,,,0,,");
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
}

}  // namespace
