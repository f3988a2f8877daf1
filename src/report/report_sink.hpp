// Where a report goes: the one interface every destination implements.
#pragma once

#include "console/outcome.hpp"
#include "daily/day_record.hpp"
#include "report/report_setup.hpp"

namespace report {

// A report is the header once, then one record per day, then the end.  A
// failed write stops the report: its Stop says why.
class ReportSink {
public:
    virtual ~ReportSink() = default;
    virtual console::Status begin(const HeaderLines& header) = 0;
    virtual console::Status day(const daily::DayRecord& record) = 0;
    virtual console::Status finish() = 0;
};

}  // namespace report
