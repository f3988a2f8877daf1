// The daily computation on arbitrary elements, site and dates: the comet's
// place, its altitude and azimuth and its rising and setting never crash,
// hang or do anything undefined, and for elements, sites and dates in their
// natural ranges every printed field is well-formed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "checks.hpp"
#include "fuzz_bytes.hpp"
#include "orbit/comet_aspect.hpp"
#include "orbit/comet_position.hpp"
#include "report/table_lines.hpp"
#include "sky/rise_set.hpp"
#include "sky/sidereal.hpp"

namespace {

bool usable(double v) { return std::isfinite(v); }

void checkClockText(const std::string& text) {
    if (text == "--:--") return;
    if (text.size() != 5 || text[2] != ':' || !fuzzcheck::isDigit(text[1]) || !fuzzcheck::isDigit(text[3]) ||
        !fuzzcheck::isDigit(text[4]) || !(text[0] == ' ' || fuzzcheck::isDigit(text[0])))
        fuzzcheck::fail("clock text", text);
    const int hours = (text[0] == ' ' ? 0 : text[0] - '0') * 10 + (text[1] - '0');
    const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
    if (hours > 24 || minutes > 59) fuzzcheck::fail("clock text out of range", text);
}

// Whatever the position, its aspect is either absent or made of angles in
// their ranges, a magnitude that is a number, and a constellation.
void checkAspect(orbit::CometElements e, const orbit::CometPlace& place) {
    e.absoluteMagnitude = 5.0;
    e.slopeParameter = 4.0;
    const auto aspect = orbit::cometAspect(e, place);
    if (!aspect) return;
    if (!(aspect->elongationDeg >= 0 && aspect->elongationDeg <= 180 && aspect->phaseAngleDeg >= 0 &&
          aspect->phaseAngleDeg <= 180))
        fuzzcheck::fail("elongation or phase angle out of range", std::to_string(aspect->elongationDeg));
    if (aspect->tailPositionAngleDeg && !(*aspect->tailPositionAngleDeg >= 0 && *aspect->tailPositionAngleDeg < 360))
        fuzzcheck::fail("tail position angle out of range", std::to_string(*aspect->tailPositionAngleDeg));
    if (aspect->magnitude && !std::isfinite(*aspect->magnitude)) fuzzcheck::fail("magnitude not a number", "");
    if (!aspect->constellation || aspect->constellation->size() != 3)
        fuzzcheck::fail("no constellation for a finite direction", "");
}

// A rising or setting time as the table prints it.
void checkClockTime(const std::optional<sky::ClockHourMinute>& time) {
    if (!time) return;
    checkClockText(report::clockText(daily::EventTime{float(time->hour), float(time->minute)}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzcheck::Bytes in{data, size};
    orbit::CometElements e = fuzzcheck::takeElements(in);
    const float year = in.take<float>(), month = in.take<float>();
    const double day = in.take<double>();
    const float latitude = in.take<float>(), longitude = in.take<float>();
    const float zone = in.take<float>(), dst = float(in.take<std::uint8_t>() & 1);
    for (double v : {double(e.periYear), double(e.periMonth), e.periDay, e.periDistance, e.eccentricity,
                     e.periArgument, e.ascNode, e.inclination, double(year), double(month), day,
                     double(latitude), double(longitude), double(zone)})
        if (!usable(v) || std::fabs(v) > 1e6) return 0;  // no value the dialogue's numbers reach as a date

    const bool natural = e.periDistance > 0.01 && e.periDistance < 100 && e.eccentricity >= 0 &&
                         e.eccentricity < 10 && e.periYear > 1000 && e.periYear < 3000 && e.periMonth >= 1 &&
                         e.periMonth <= 12 && e.periDay >= 1 && e.periDay < 32 && year > 1000 && year < 3000 &&
                         month >= 1 && month <= 12 && day >= 1 && day < 32 && std::fabs(latitude) < 89.9 &&
                         std::fabs(longitude) <= 180 && zone >= -16 && zone <= 8 &&
                         std::fabs(year - e.periYear) < 200;

    const auto place = orbit::cometPosition(e, {year, month, day});
    if (!place) return 0;
    const sky::RaDecParts& p = place->position;
    if (natural) {
        if (!(p.raHours >= 0 && p.raHours <= 24 && p.raMinutes >= 0 && p.raMinutes < 60))
            fuzzcheck::fail("right ascension out of range", std::to_string(p.raHours) + "h" + std::to_string(p.raMinutes));
        if (!(std::fabs(p.decDegrees) <= 90 && p.decMinutes >= 0 && p.decMinutes < 60))
            fuzzcheck::fail("declination out of range", std::to_string(p.decDegrees));
        if (!(place->earthDistance >= 0 && place->sunDistance > 0))
            fuzzcheck::fail("negative distance", "");
    }
    checkAspect(e, *place);
    if (!std::isfinite(p.raHours) || !std::isfinite(p.raMinutes) || !std::isfinite(p.decDegrees) ||
        !std::isfinite(p.decMinutes))
        return 0;
    const auto seen = sky::altitudeAzimuthAt(p, latitude, longitude, {year, month, day});
    if (natural && seen && !(seen->altitude >= -90.001f && seen->altitude <= 90.001f && seen->azimuth >= 0 &&
                             seen->azimuth <= 360))
        fuzzcheck::fail("altitude or azimuth out of range", std::to_string(seen->altitude));
    civil::ZoneOfDay zoneOfDay;
    zoneOfDay.zoneNumber = zone;
    zoneOfDay.daylightSaving = dst != 0;
    const sky::RiseSetTimes times = sky::riseSetTimes(p, latitude, longitude, {year, month, day}, zoneOfDay);
    if (natural) {
        checkClockTime(times.rising);
        checkClockTime(times.setting);
    }
    return 0;
}
