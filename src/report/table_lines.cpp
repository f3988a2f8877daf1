#include "report/table_lines.hpp"

#include <cmath>
#include <cstdio>

#include "civil/day_calendar.hpp"
#include "console/values.hpp"

namespace report {

namespace {

// A field whose figure is unknown keeps its width: every digit place and
// place becomes a dash; points and letters stay.
std::string dashes(std::string_view picture) {
    std::string text(picture);
    for (char& c : text)
        if (c == '#') c = '-';
    return text;
}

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

// A whole number without its sign, padded on the left to two characters; a
// figure that is not a number is written as the C library writes it.
std::string twoCharacters(double value, char pad) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(value));
    std::string text = buffer;
    if (text.size() == 1) text.insert(text.begin(), pad);
    return text;
}

std::string momentText(const daily::TwilightMoment& m) {
    std::string text = clockText(m.time) + " ";
    if (m.cometKnown) {
        text += console::formatPicture("###.#", {double(m.altitude)}) + " " +
                console::formatPicture("###", {double(m.azimuth)});
    } else {
        text += dashes("###.#") + " " + dashes("###");
    }
    return text;
}

}  // namespace

std::string clockText(const std::optional<daily::EventTime>& time) {
    if (!time) return std::string(NO_CLOCK);
    const double hours = time->hours, minutes = time->minutes;
    if (!std::isfinite(hours) || !std::isfinite(minutes)) {
        // Only a comet position without numbers gets here.
        return twoCharacters(hours, ' ') + ":" + twoCharacters(minutes, '0');
    }
    char hourText[16], minuteText[16];
    // Decimal text with a blank for the plus sign, then its last 2 characters.
    std::snprintf(hourText, sizeof hourText, "%c%.0f", std::signbit(hours) ? '-' : ' ', std::fabs(hours));
    std::snprintf(minuteText, sizeof minuteText, "%.0f", minutes);
    std::string hourPart(hourText);
    hourPart = hourPart.substr(hourPart.size() - 2);
    std::string minutePart(minuteText);
    if (minutePart.size() == 1) minutePart = "0" + minutePart;
    return hourPart + ":" + minutePart;
}

TableLines tableLines(const daily::DayRecord& r) {
    const std::string tab = console::tabTo(TABLE_COLUMN);
    TableLines lines;
    std::string& one = lines.first;
    const std::string weekday = r.weekday >= 0 ? std::string(civil::WEEKDAY_NAMES.substr(std::size_t(9 * r.weekday), 3))
                                               : std::string("   ");
    one = tab + yearDigits(r.date.year) + twoDigits(r.date.month) + twoDigits(float(r.date.day)) + " " + weekday +
          " " + r.zoneLabel + " ";
    if (r.cometKnown) {
        const sky::RaDecParts& p = r.cometPlace;
        one += console::formatPicture("##h##.#", {double(p.raHours), double(p.raMinutes)});
        // A declination between -1 and 0 degrees keeps its sign as "-0".
        one += console::formatPicture("####d##m", {double(p.decDegrees), double(p.decMinutes)});
        one += console::formatPicture("###.##", {double(r.earthDistance)});
        one += console::formatPicture("###.##", {double(r.sunDistance)});
        one += ' ';
        one += clockText(r.cometRise);
        one += ' ';
        one += clockText(r.cometSet);
    } else {
        one += dashes("##h##.#") + dashes("####d##m") + dashes("###.##") + dashes("###.##");
        one += std::string(" ") + dashes("#####") + " " + dashes("#####");
    }
    char phase[8];
    std::snprintf(phase, sizeof phase, "%3d", r.moonPhasePercent);
    one += "  ";
    one += clockText(r.moonRise);
    one += ' ';
    one += clockText(r.moonSet);
    one += ' ';
    one += phase;
    one += '%';

    std::string& two = lines.second;
    two = tab + (r.failed ? " ERROR" : "      ");
    two += momentText(r.dawn) + "  " + momentText(r.nauticalDawn) + "  " + momentText(r.nauticalTwilight) + "  " +
           momentText(r.twilight);
    return lines;
}

}  // namespace report
