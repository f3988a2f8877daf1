// Where a report goes: the one interface every destination implements.
#pragma once

#include "console/outcome.hpp"
#include <optional>

#include "daily/day_record.hpp"
#include "orbit/comet_aspect.hpp"
#include "report/report_setup.hpp"

namespace report {

// A report is the header once, then one record per day, then the end.  A
// failed write stops the report: its Stop says why.
class ReportSink {
public:
    virtual ~ReportSink() = default;
    virtual console::Status begin(const HeaderLines& header) = 0;
    // The day's record and the comet's aspect at 0h UT of its date (empty on
    // a day without a position, and for a sink that does not want it).
    virtual console::Status day(const daily::DayRecord& record, const std::optional<orbit::CometAspect>& aspect) = 0;
    virtual console::Status finish() = 0;
    // Whether day() needs the aspect: the text table has no column for it,
    // and it costs a position a day.
    virtual bool wantsAspect() const { return false; }
};

}  // namespace report
