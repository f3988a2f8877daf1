#include "report/block_lines.hpp"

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

std::string momentText(const TwilightMoment& m) {
    std::string text = m.clock + " ";
    if (m.cometKnown) {
        text += console::formatPicture("###.#", {double(m.altitude)}) + " " +
                console::formatPicture("###", {double(m.azimuth)});
    } else {
        text += dashes("###.#") + " " + dashes("###");
    }
    return text;
}

}  // namespace

BlockLines blockLines(const DayBlock& b, bool marked) {
    const std::string tab = console::tabTo(TABLE_COLUMN);
    BlockLines lines;
    std::string& one = lines.first;
    one = tab + b.dateText + " " + b.weekday + " " + b.zoneLabel + " ";
    if (b.cometKnown) {
        const sky::RaDecParts& p = b.cometPlace;
        one += console::formatPicture("##h##.#", {double(p.raHours), double(p.raMinutes)});
        // A declination between -1 and 0 degrees keeps its sign as "-0".
        one += console::formatPicture("####d##m", {double(p.decDegrees), double(p.decMinutes)});
        one += console::formatPicture("###.##", {double(b.earthDistance)});
        one += console::formatPicture("###.##", {double(b.sunDistance)});
        one += " " + b.cometRise + " " + b.cometSet;
    } else {
        one += dashes("##h##.#") + dashes("####d##m") + dashes("###.##") + dashes("###.##");
        one += std::string(" ") + dashes("#####") + " " + dashes("#####");
    }
    one += "  " + b.moonRise + " " + b.moonSet + " " + b.phase + "%";

    std::string& two = lines.second;
    two = tab + (marked ? " ERROR" : "      ");
    two += momentText(b.dawn) + "  " + momentText(b.nauticalDawn) + "  " + momentText(b.nauticalTwilight) + "  " +
           momentText(b.twilight);
    return lines;
}

}  // namespace report
