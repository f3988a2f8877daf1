// The report as data: one CSV row or one JSON object per day, with the
// table's quantities as numbers, the events as ISO 8601 local date-times
// and the comet's brightness, elongation, tail direction and constellation.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "daily/day_record.hpp"
#include "orbit/comet_aspect.hpp"
#include "report/data_text.hpp"
#include "report/report_sink.hpp"
#include "report/run_request.hpp"
#include "report/text_sinks.hpp"

namespace report {

// One value of a day: none (an event that does not happen, a value the day
// does not have), a number, a whole number, a text, or a yes/no.
using DataValue = std::variant<std::monostate, double, long long, std::string, bool>;

struct DataField {
    const char* name;  // the CSV column and the JSON key, with its unit
    DataValue value;
};

// The fields of a day, in column order.  `aspect` is the comet's aspect at
// 0h UT of the date (empty when the day has no position).
std::vector<DataField> dayFields(const daily::DayRecord& record, const std::optional<orbit::CometAspect>& aspect);

// What made the places: the method ("precise" or "classic"), the orbit
// ("two-body" or "perturbed"; none under the classic method) and the epoch
// of osculation a perturbed orbit starts from (YYYY-MM-DD, 0h TT).  The CSV
// repeats them on every row, the JSON gives them in its "request".
std::vector<DataField> methodFields(const RunRequest& request);

// "2020-07-11T00:47-04:00": the moment on the zone clock of the day, on the
// date it falls on, with the clock's offset from UT; a moment of the
// precise method, which carries its seconds and the clock's offset at that
// moment, "2020-07-11T00:47:31-04:00".
std::string isoLocalTime(const civil::Date& tableDate, const daily::EventTime& time, double hoursBehindUt);

// The site's clock as JSON: {"tz": "Europe/Paris"} for a named zone, else
// {"standard_utc_offset_h": -5.0, "daylight_saving": "north_american"} (or "none").
nlohmann::ordered_json clockJson(const site::ObserverSite& site);

// CSV (RFC 4180: CR LF, fields quoted where they must be) with a header row.
std::unique_ptr<ReportSink> csvSink(const RunRequest& request, console::OutputPtr output);

// One JSON document: {"request", "site", "elements", "days": [...]}, the days
// written as they come so memory stays flat however many there are.
std::unique_ptr<ReportSink> jsonSink(const RunRequest& request, console::OutputPtr output);

}  // namespace report
