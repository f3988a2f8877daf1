#include "report/data_sinks.hpp"

#include <date/date.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "civil/day_calendar.hpp"
#include "civil/iso_date.hpp"
#include "report/report_setup.hpp"

namespace report {

nlohmann::ordered_json clockJson(const site::ObserverSite& site) {
    if (site.namedZone) return {{"tz", site.namedZone->name}};
    return {{"standard_utc_offset_h", civil::standardHoursAheadOfUt(site.zoneNumber)},
            {"daylight_saving", site.dstInSummer != 0 ? "north_american" : "none"}};
}

namespace {

using console::Status;

DataValue number(float value) { return std::isfinite(value) ? DataValue(decimalOf(value)) : DataValue(); }
DataValue number(double value) { return std::isfinite(value) ? DataValue(value) : DataValue(); }

DataValue eventOf(const daily::DayRecord& r, const std::optional<daily::EventTime>& time) {
    // A clock reading is within a day or two of the date; anything else is
    // no moment that can be written.
    const auto plausible = [](float v, float limit) { return std::isfinite(v) && std::fabs(v) <= limit; };
    if (!time || !plausible(time->hours, 72) || !plausible(time->minutes, 4320) || !plausible(time->seconds, 60) ||
        std::abs(time->dayShift) > 2 || (time->hoursAheadOfUt && !plausible(float(*time->hoursAheadOfUt), 24)))
        return {};
    return isoLocalTime(r.date, *time, r.hoursBehindUt);
}

void addTwilight(std::vector<DataField>& fields, const daily::DayRecord& r, const daily::TwilightMoment& m,
                 const char* name, const char* altitude, const char* azimuth) {
    fields.push_back({name, eventOf(r, m.time)});
    const bool seen = m.time && m.cometKnown;
    fields.push_back({altitude, seen ? number(m.altitude) : DataValue()});
    fields.push_back({azimuth, seen ? number(m.azimuth) : DataValue()});
}

// The table's dates hold whole days (rounded to even otherwise, as printf
// rounds).
std::string dateText(double year, double month, double day) {
    return civil::isoDateText(long(std::nearbyint(year)), long(std::nearbyint(month)), long(std::nearbyint(day)));
}

std::string offsetText(double hoursBehindUt) {
    // The clock's offset from UT, east positive, as ISO 8601 writes it.
    const long minutes = std::lround(-hoursBehindUt * 60.0);
    char text[48];
    std::snprintf(text, sizeof text, "%c%02ld:%02ld", minutes < 0 ? '-' : '+', std::labs(minutes) / 60,
                  std::labs(minutes) % 60);
    return text;
}

std::string csvField(const DataValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return {};
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "1" : "0";
    if (const long long* n = std::get_if<long long>(&value)) return std::to_string(*n);
    if (const double* d = std::get_if<double>(&value)) return shortestText(*d);
    return csvCell(std::get<std::string>(value));
}

class CsvSink final : public ReportSink {
public:
    CsvSink(const RunRequest& request, console::OutputPtr output) : output_(std::move(output)) {
        for (const DataField& field : methodFields(request)) methodText_ += ',' + csvField(field.value);
    }

    Status begin(const HeaderLines&) override {
        std::string line;
        for (const DataField& field : dayFields(daily::DayRecord{}, std::nullopt)) {
            if (!line.empty()) line += ',';
            line += field.name;
        }
        for (const DataField& field : methodFields(RunRequest{})) line += std::string(",") + field.name;
        line += "\r\n";
        return output_->write(line);
    }

    Status day(const daily::DayRecord& record, const std::optional<orbit::CometAspect>& aspect) override {
        std::string line;
        bool first = true;
        for (const DataField& field : dayFields(record, aspect)) {
            if (!first) line += ',';
            first = false;
            line += csvField(field.value);
        }
        return output_->write(line + methodText_ + "\r\n");
    }

    Status finish() override { return output_->finish(); }
    bool wantsAspect() const override { return true; }

private:
    console::OutputPtr output_;
    std::string methodText_;  // the same on every row
};

nlohmann::ordered_json jsonOf(const DataValue& value) {
    if (const double* d = std::get_if<double>(&value)) return *d;
    if (const std::string* s = std::get_if<std::string>(&value)) return *s;
    if (const bool* b = std::get_if<bool>(&value)) return *b;
    if (const long long* n = std::get_if<long long>(&value)) return *n;
    return nullptr;
}

nlohmann::ordered_json optionalNumber(const std::optional<double>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// Everything the days were computed from.
nlohmann::ordered_json runJson(const RunRequest& request) {
    const site::ObserverSite& site = request.site;
    const nlohmann::ordered_json clock = clockJson(site);
    const orbit::CometElements& e = request.elements;
    nlohmann::ordered_json asked = {
        {"first_day", dateText(request.firstDay.year, request.firstDay.month, request.firstDay.day)},
        {"days", (long long)request.dayCount},
        {"equinox", decimalOf(request.outputEquinox)}};
    for (const DataField& field : methodFields(request)) asked[field.name] = jsonOf(field.value);
    return {
        {"request", asked},
        {"site",
         {{"name", site.locationName},
          {"latitude_deg", decimalOf(site.latitudeDeg)},
          {"longitude_deg", decimalOf(-site.longitudeWestDeg)},  // east positive
          {"elevation_m", decimalOf(site.elevationM)},
          {"clock", clock}}},
        {"elements",
         {{"name", e.cometName},
          {"equinox", decimalOf(e.elementEquinox)},
          {"perihelion_year", decimalOf(e.periYear)},
          {"perihelion_month", decimalOf(e.periMonth)},
          {"perihelion_day", e.periDay},
          {"perihelion_distance_au", e.periDistance},
          {"eccentricity", e.eccentricity},
          {"perihelion_argument_deg", e.periArgument},
          {"ascending_node_deg", e.ascNode},
          {"inclination_deg", e.inclination},
          {"absolute_magnitude", optionalNumber(e.absoluteMagnitude)},
          {"slope_parameter", optionalNumber(e.slopeParameter)}}},
        {"plane_crossings_ut", planeCrossingsInDateOrder(request.elements)},
    };
}

class JsonSink final : public ReportSink {
public:
    JsonSink(const RunRequest& request, console::OutputPtr output)
        : run_(runJson(request)), output_(std::move(output)) {}

    Status begin(const HeaderLines&) override {
        // The run's objects, then the days' array opened; each day follows on a line of its own.
        std::string text = "{\n";
        for (const auto& [key, value] : run_.items()) text += "\"" + key + "\": " + value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + ",\n";
        return output_->write(text + "\"days\": [");
    }

    Status day(const daily::DayRecord& record, const std::optional<orbit::CometAspect>& aspect) override {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const DataField& field : dayFields(record, aspect)) object[field.name] = jsonOf(field.value);
        const std::string text = (first_ ? "\n" : ",\n") + object.dump(-1, ' ', false,
                                                                       nlohmann::ordered_json::error_handler_t::replace);
        first_ = false;
        return output_->write(text);
    }

    Status finish() override {
        if (Status s = output_->write("\n]\n}\n"); !s) return s;
        return output_->finish();
    }
    bool wantsAspect() const override { return true; }

private:
    nlohmann::ordered_json run_;
    console::OutputPtr output_;
    bool first_ = true;
};

}  // namespace

std::string isoLocalTime(const civil::Date& tableDate, const daily::EventTime& time, double hoursBehindUt) {
    // A moment of the precise method carries its seconds and the clock's
    // offset at that very moment; the classic method's is whole minutes on
    // the day's clock.
    const bool toTheSecond = time.hoursAheadOfUt.has_value();
    const double offsetBehindUt = toTheSecond ? -*time.hoursAheadOfUt : hoursBehindUt;
    // Seconds from the midnight of the table's date, carried into whole days.
    const long long seconds =
        (toTheSecond ? std::llround(double(time.hours) * 3600.0 + double(time.minutes) * 60.0 + double(time.seconds))
                     : 60 * std::llround(double(time.hours) * 60.0 + double(time.minutes))) +
        86400LL * time.dayShift;
    const long long dayCarry = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const long long secondOfDay = seconds - 86400 * dayCarry;
    const long long minuteOfDay = secondOfDay / 60;
    const date::sys_days day = date::sys_days(date::year(int(tableDate.year)) /
                                              date::month(unsigned(tableDate.month)) /
                                              date::day(unsigned(tableDate.day))) +
                               date::days(dayCarry);
    const date::year_month_day ymd(day);
    std::string text = civil::isoDateText(int(ymd.year()), long(unsigned(ymd.month())), long(unsigned(ymd.day())));
    text += 'T';
    civil::appendPadded(text, long(minuteOfDay / 60), 2);
    text += ':';
    civil::appendPadded(text, long(minuteOfDay % 60), 2);
    if (toTheSecond) {
        text += ':';
        civil::appendPadded(text, long(secondOfDay % 60), 2);
    }
    return text + offsetText(offsetBehindUt);
}

std::vector<DataField> dayFields(const daily::DayRecord& r, const std::optional<orbit::CometAspect>& aspect) {
    const bool known = r.cometKnown;
    // The offset is east positive (local = UT + offset); 0 - x never gives -0.
    std::vector<DataField> fields{
        {"date", dateText(r.date.year, r.date.month, r.date.day)},
        {"weekday", r.weekday >= 0 ? DataValue(std::string(civil::WEEKDAY_NAMES.substr(std::size_t(9 * r.weekday), 3)))
                                   : DataValue()},
        {"tz", r.zoneLabel},
        {"utc_offset_h", number(0.0 - r.hoursBehindUt)},
        {"ra_h", known ? number(r.raHours) : DataValue()},
        {"dec_deg", known ? number(r.decDegrees) : DataValue()},
        {"earth_distance_au", known ? number(r.earthDistance) : DataValue()},
        {"sun_distance_au", known ? number(r.sunDistance) : DataValue()},
        {"comet_rise", known ? eventOf(r, r.cometRise) : DataValue()},
        {"comet_set", known ? eventOf(r, r.cometSet) : DataValue()},
        {"moon_rise", eventOf(r, r.moonRise)},
        {"moon_set", eventOf(r, r.moonSet)},
        {"moon_phase_pct", (long long)r.moonPhasePercent},
    };
    addTwilight(fields, r, r.dawn, "astronomical_dawn", "astronomical_dawn_alt_deg", "astronomical_dawn_az_deg");
    addTwilight(fields, r, r.nauticalDawn, "nautical_dawn", "nautical_dawn_alt_deg", "nautical_dawn_az_deg");
    addTwilight(fields, r, r.nauticalTwilight, "nautical_dusk", "nautical_dusk_alt_deg", "nautical_dusk_az_deg");
    addTwilight(fields, r, r.twilight, "astronomical_dusk", "astronomical_dusk_alt_deg", "astronomical_dusk_az_deg");
    fields.push_back({"error", r.failed});
    fields.push_back({"magnitude", aspect && aspect->magnitude ? number(*aspect->magnitude) : DataValue()});
    fields.push_back({"elongation_deg", aspect ? number(aspect->elongationDeg) : DataValue()});
    fields.push_back({"phase_angle_deg", aspect ? number(aspect->phaseAngleDeg) : DataValue()});
    fields.push_back({"tail_pa_deg", aspect && aspect->tailPositionAngleDeg ? number(*aspect->tailPositionAngleDeg)
                                                                            : DataValue()});
    fields.push_back({"constellation", aspect && aspect->constellation ? DataValue(std::string(*aspect->constellation))
                                                                       : DataValue()});
    return fields;
}

std::vector<DataField> methodFields(const RunRequest& request) {
    const bool precise = request.method == Method::Precise;
    const bool perturbed = precise && request.orbit == OrbitModel::Perturbed;
    const auto& epoch = request.elements.osculationEpoch;
    return {
        {"method", std::string(precise ? "precise" : "classic")},
        {"orbit", precise ? DataValue(std::string(perturbed ? "perturbed" : "two-body")) : DataValue()},
        {"orbit_epoch_tt", perturbed && epoch ? DataValue(dateText(epoch->year, epoch->month, epoch->day)) : DataValue()},
    };
}

std::unique_ptr<ReportSink> csvSink(const RunRequest& request, console::OutputPtr output) {
    return std::make_unique<CsvSink>(request, std::move(output));
}

std::unique_ptr<ReportSink> jsonSink(const RunRequest& request, console::OutputPtr output) {
    return std::make_unique<JsonSink>(request, std::move(output));
}

}  // namespace report
