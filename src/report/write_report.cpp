#include "report/write_report.hpp"

#include "daily/day_aspect.hpp"
#include "daily/day_series.hpp"
#include "report/report_setup.hpp"

namespace report {

namespace {

console::Status writeDays(const RunRequest& request, ReportSink& sink, daily::DaySeries days) {
    if (console::Status s = sink.begin(headerLines(request)); !s) return s;
    // The aspect comes from the elements the days are computed from.
    const orbit::CometElements elements = dailySetupOf(request).elements;
    const bool aspects = sink.wantsAspect();
    while (const auto record = days.next()) {
        const auto aspect = aspects ? daily::dayAspect(elements, *record) : std::nullopt;
        if (console::Status s = sink.day(*record, aspect); !s) return s;
    }
    return sink.finish();
}

// The precise method's days carry their own aspect.
console::Status writePreciseDays(const RunRequest& request, ReportSink& sink) {
    auto setup = preciseSetupOf(request);
    if (!setup) return setup.stop();
    if (console::Status s = sink.begin(headerLines(request)); !s) return s;
    precise::DaySeries days(std::move(*setup));
    while (const auto day = days.next()) {
        if (console::Status s = sink.day(day->record, day->aspect); !s) return s;
    }
    return sink.finish();
}

}  // namespace

console::Status writeReport(const RunRequest& request, ReportSink& sink) {
    if (request.method == Method::Precise) return writePreciseDays(request, sink);
    return writeDays(request, sink, daily::DaySeries(dailySetupOf(request)));
}

console::Status writeReport(const RunRequest& request, ReportSink& sink, const daily::CometSources& sources) {
    return writeDays(request, sink, daily::DaySeries(dailySetupOf(request), sources));
}

}  // namespace report
