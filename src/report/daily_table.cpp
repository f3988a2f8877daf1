#include "report/daily_table.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "console/channels.hpp"
#include "console/screen.hpp"
#include "console/values.hpp"
#include "report/block_lines.hpp"
#include "report/constants.hpp"
#include "report/moon.hpp"
#include "report/moon_events.hpp"

namespace report {

namespace {

// Two digits of a month or day: the number's text without its sign place.
std::string twoDigits(float value) {
    std::string text = console::plainNumberText(value);
    if (!text.empty()) text.erase(0, 1);
    if (text.size() == 1) text = "0" + text;
    return text;
}

std::string yearDigits(float year) {
    const std::string text = console::plainNumberText(year);
    return text.size() >= 2 ? text.substr(text.size() - 2) : text;
}

// The first `length` characters of cell `index` of a table of `width`-wide
// cells; empty past the table.
std::optional<std::string> cell(std::string_view table, float index, std::size_t width, std::size_t length) {
    if (!(index >= 0)) return std::nullopt;
    const double start = double(width) * std::nearbyint(double(index));
    if (start + double(length) > double(table.size())) return std::nullopt;
    return std::string(table.substr(std::size_t(start), length));
}

void moonEvent(float k, float t, float noonOffset, const ClockFrame& frame, EventHistory& history,
               std::string& text, DailyTrap& trap) {
    const MoonEvent event = moonEventTime(k, t, noonOffset, frame);
    if (event.failed) trap.raise();
    ClockReading reading = angleToClock(float(double(event.clockAngle) + double(HALF_MINUTE_ANGLE)));
    if (event.clockAngle == NO_EVENT) reading = {NO_EVENT, NO_EVENT};
    reading = fillMissingEvent(history, reading);
    reading.hours = wrapHour(reading.hours);
    trap.keep(text, formatClock(reading.hours, reading.minutes));
}

void keepSun(SunOfDay& kept, const SunOfDay& fresh, DailyTrap& trap) {
    trap.keep(kept.meanLongitude, double(fresh.meanLongitude));
    trap.keep(kept.trueLongitude, double(fresh.trueLongitude));
    trap.keep(kept.rightAscension, double(fresh.rightAscension));
    trap.keep(kept.declination, double(fresh.declination));
}

}  // namespace

void computeDayBlock(const dialogue::RunState& state, const CometSources& sources, CalendarDay date,
                     DayWork& work, DailyTrap& trap) {
    const DailyContext& ctx = state.daily;
    DayBlock& block = work.block;

    const float firstOfYear = dayNumber(date.year, 1, 1);
    const float d = dayNumber(date.year, date.month, date.day);
    const float dayOfYear = float(double(d) - double(firstOfYear) + 1.0);
    const float weekday = weekdayOf(d);
    const std::string_view names = ctx.weekdayNames.empty() ? WEEKDAY_NAMES : std::string_view(ctx.weekdayNames);
    trap.keep(block.weekday, cell(names, weekday, 9, 3));
    const float t = dayInstant(d, ctx.noonOffset);
    block.dateText = yearDigits(date.year) + twoDigits(date.month) + twoDigits(date.day);

    const std::string_view labels = ctx.zoneLabels.empty() ? ZONE_LABELS : std::string_view(ctx.zoneLabels);
    const ZoneOfDay zone = zoneForDay(state.site.zoneNumber, state.site.dstInSummer, ctx.zoneMeridian, date.year,
                                      dayOfYear, weekday, labels);
    trap.keep(block.zoneLabel, zone.label);

    keepSun(work.sun, sunForDay(t), trap);

    DayInputs in;
    in.year = date.year;
    in.month = date.month;
    in.day = date.day;
    in.zoneNumber = state.site.zoneNumber;
    in.zone = zone;
    in.sun = work.sun;
    in.latitudeDeg = state.site.latitude;
    in.longitudeDeg = state.site.longitude;
    in.frame = {ctx.latitudeRad, ctx.longitudeRad, zone.zoneMeridian, work.sun.meanLongitude};
    in.outputEquinox = state.settings.outputEquinox;
    in.monthLengths = &state.monthLengths;

    nauticalTwilightAndComet(in, sources, work, trap);
    astronomicalTwilight(in, sources, work, trap);

    moonEvent(MOON_RISE, t, ctx.noonOffset, in.frame, work.riseHistory, block.moonRise, trap);
    moonEvent(MOON_SET, t, ctx.noonOffset, in.frame, work.setHistory, block.moonSet, trap);

    const MoonPlace moon = moonPosition(t);
    if (moon.failed) trap.raise();
    trap.keep(block.phase, moonPhasePercent(moon.longitude, work.sun.trueLongitude));
}

int runDailyTableWith(dialogue::RunState& state, const CometSources& sources) {
    DailyContext& ctx = state.daily;
    dialogue::ReportSettings& settings = state.settings;
    const int channel = int(std::nearbyint(double(settings.outputChannel)));
    const bool toScreen = channel == int(dialogue::SCREEN_CHANNEL);
    const bool toPrinter = channel == int(dialogue::PRINTER_CHANNEL);

    // A line that cannot be written ends the run: the report would be incomplete.
    const auto emit = [channel](std::string_view text, bool endLine) {
        if (!console::printItems(channel, text, endLine))
            console::endRun(console::describeError(console::lastError()), 1);
    };
    const std::string tab = console::tabTo(TABLE_COLUMN);
    const auto pageHeader = [&] {
        if (toScreen) {
            console::moveCursor(24, 1);
            console::print("Press any key to continue");
            console::waitKey();
            console::clearScreen();
        }
        emit(tab + std::string(TABLE_HEADER_1), true);
        emit(tab + std::string(TABLE_HEADER_2), true);
        emit("", true);
        if (!toScreen) emit("", true);
    };

    DailyTrap trap(state.dailyErrorFlag);
    DayWork work;  // lives for the whole report: failed steps keep yesterday's values
    // Counted in 64 bits: a 32-bit count stops going down above 2^24.
    double remaining = settings.dayCount;
    bool headerDue = true;
    for (;;) {
        if (headerDue) {
            pageHeader();
            headerDue = false;
        }
        if (!toScreen) {
            console::moveCursor(16, 40);
            console::print(console::plainItem(settings.firstYear) + console::plainItem(settings.firstMonth) +
                           console::plainItem(settings.firstDay));
        }
        const CalendarDay date{settings.firstYear, settings.firstMonth, settings.firstDay};
        computeDayBlock(state, sources, date, work, trap);

        const BlockLines lines = blockLines(work.block, state.dailyErrorFlag != 0);
        state.dailyErrorFlag = 0;
        emit(lines.first, true);
        emit(lines.second, true);
        emit("", true);
        if (toScreen) ctx.screenPageCounter = float(double(ctx.screenPageCounter) + 1.0);
        if (toPrinter) ctx.printerPageCounter = float(double(ctx.printerPageCounter) + 1.0);

        remaining -= 1.0;
        settings.dayCount = float(remaining);
        if (!(remaining > 0)) break;

        const NextDay next = nextDay(date, state.monthLengths);
        if (next.monthOutOfRange) trap.raise();
        settings.firstYear = next.date.year;
        settings.firstMonth = next.date.month;
        settings.firstDay = next.date.day;

        if (toScreen && ctx.screenPageCounter == 7) {
            ctx.screenPageCounter = 0;
            headerDue = true;
        }
        if (toPrinter && ctx.printerPageCounter == 18) {
            ctx.printerPageCounter = 0;
            for (int i = 0; i < 8; ++i) emit("", true);
            headerDue = true;
        }
    }

    if (toPrinter) emit("\f", true);
    if (!console::closeAllChannels()) console::endRun(console::describeError(console::lastError()), 1);
    console::moveCursor(24, 1);
    console::print("End of program.");
    console::flushScreen();
    return 0;
}

}  // namespace report
