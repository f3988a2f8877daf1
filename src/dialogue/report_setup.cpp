#include "dialogue/report_setup.hpp"

#include <cmath>
#include <vector>

#include "console/channels.hpp"
#include "console/screen.hpp"
#include "console/values.hpp"
#include "dialogue/elements.hpp"
#include "dialogue/run_driver.hpp"
#include "dialogue/site.hpp"
#include "dialogue/text_cut.hpp"
#include "dialogue/value_checks.hpp"
#include "orbit/element_reduction.hpp"
#include "orbit/plane_crossings.hpp"
#include "report/constants.hpp"
#include "report/zone_labels.hpp"

namespace dialogue {

namespace {

constexpr std::size_t HEADER_NAME_LENGTH = 21;
constexpr const char* CROSSING_PICTURE = "  ##### ## ##.### UT      ( ##h ##m UT )";

std::string crossingText(const orbit::CrossingDate& c) {
    return console::formatPicture(CROSSING_PICTURE, {double(c.year), double(c.month), c.day,
                                                     double(c.hour), double(c.minute)});
}

// Opens the report channel of the chosen destination.  A printer that cannot
// be started or a file that cannot be created is reported and the question
// asked again: elements typed at the keyboard must not be lost to it.
void chooseDestination(RunState& state) {
    ReportSettings& settings = state.settings;
    console::printLine();
    for (;;) {
        const std::string answer = console::askText("Output to Screen, File or Printer (S/F/P)");
        bool opened = true;
        if (console::isLetter(answer, 'P')) {
            settings.outputChannel = PRINTER_CHANNEL;
            opened = console::openChannel(int(PRINTER_CHANNEL), PRINTER_DEVICE, console::Mode::Write);
        } else if (console::isLetter(answer, 'F')) {
            settings.outputChannel = FILE_CHANNEL;
            state.probeChannel = FILE_CHANNEL;
            do {
                settings.reportFileName = console::askText("File name");
                fileExistsCheck(state, settings.reportFileName);
            } while (!console::isLetter(state.overwriteAnswer, 'Y'));
            opened = console::openChannel(int(FILE_CHANNEL), settings.reportFileName, console::Mode::Write);
        } else {
            settings.outputChannel = SCREEN_CHANNEL;
        }
        if (opened) break;
        console::printLine(console::describeError(console::lastError()));
    }
    if (!console::openChannel(int(SCREEN_CHANNEL), CONSOLE_DEVICE, console::Mode::Write)) endOnChannelFailure();
}

}  // namespace

void prepareSiteValues(RunState& state) {
    const ObserverSite& site = state.site;
    state.zoneOffsetFromLongitude = float(std::floor(double(site.longitude) / 15.0 + 0.5) - 4.0 -
                                          double(site.zoneNumber));
    for (int month : {1, 3, 5, 7, 8, 10, 12}) state.monthLengths[month] = 31;
    for (int month : {4, 6, 9, 11}) state.monthLengths[month] = 30;
}

void fillDailyContext(RunState& state) {
    report::DailyContext& d = state.daily;
    const ObserverSite& site = state.site;
    d.pi32 = report::PI32;
    d.obliquity = report::OBLIQUITY;
    d.sunLongAtEpoch = report::SUN_LONG_AT_EPOCH;
    d.sunLongRate = report::SUN_LONG_RATE;
    d.sunAnomalyAtEpoch = report::SUN_ANOMALY_AT_EPOCH;
    d.sunAnomalyRate = report::SUN_ANOMALY_RATE;
    d.earthOrbitEccentricity = report::EARTH_ECCENTRICITY;
    d.halfMinuteAngle = report::HALF_MINUTE_ANGLE;
    d.degToRad = float(double(d.pi32) / 180.0);
    d.twoPi = float(2.0 * double(d.pi32));
    // The meridian is held in degrees first, then turned into radians.
    d.zoneMeridian = float(15.0 * std::floor(double(site.longitude) / 15.0 + 0.5) -
                           15.0 * double(state.zoneOffsetFromLongitude));
    d.zoneMeridian = float(double(d.zoneMeridian) * double(d.degToRad));
    d.longitudeRad = float(double(site.longitude) * double(d.degToRad));
    d.latitudeRad = float(double(site.latitude) * double(d.degToRad));
    d.weekdayNames = std::string(report::WEEKDAY_NAMES);
    d.zoneLabels = std::string(report::ZONE_LABELS);
    d.noonOffset = float(double(d.longitudeRad) / double(d.twoPi) + 0.5);
}

std::array<std::string, 12> headerLines(const RunState& state) {
    const orbit::CometElements& e = state.elements;
    const ObserverSite& site = state.site;
    const std::string tab = console::tabTo(4);
    return {
        tab + BANNER,
        "",
        tab + "Comet " + e.cometName + "    Perihelion date: " +
            console::formatPicture("#### ## ##.#####",
                                   {double(e.periYear), double(e.periMonth), e.periDay}),
        tab + "Perihelion distance: " + console::formatPicture("##.#######", {e.periDistance}) +
            "           Eccentricity: " + console::formatPicture("#.#######", {e.eccentricity}),
        tab + "Perihelion argument: " +
            console::formatPicture("###.#####", {state.shownPeriArgument}) +
            "            Inclination : " +
            console::formatPicture("###.#####", {state.shownInclination}),
        tab + "Long. of asc. node : " + console::formatPicture("###.#####", {state.shownAscNode}) +
            "     Equinox of elements: " +
            console::formatPicture("#####.###", {double(e.elementEquinox)}),
        console::tabTo(39) + "Equinox of coordin.: " +
            console::formatPicture("#####.###", {double(state.settings.outputEquinox)}),
        tab + "Orbital plane crossings: " + crossingText(state.crossings.firstCrossing),
        console::tabTo(29) + crossingText(state.crossings.secondCrossing),
        "",
        tab + firstCharacters(site.locationName, HEADER_NAME_LENGTH) + "   " + "Longitude:" +
            (site.longitude >= 0 ? " W" : " E") +
            partsPicture("####d##m##s", {site.lonDeg, site.lonMin, site.lonSec}) +
            "   Latitude:" + (site.latitude >= 0 ? " N" : " S") +
            partsPicture("###d##m##s", {site.latDeg, site.latMin, site.latSec}),
        "",
    };
}

bool printHeader(const RunState& state, int channel) {
    for (const std::string& line : headerLines(state)) {
        if (!console::printItems(channel, line, true)) return false;
    }
    return true;
}

void runReportSetup(RunState& state) {
    orbit::CometElements& e = state.elements;
    ReportSettings& settings = state.settings;

    state.shownInclination = e.inclination;
    state.shownPeriArgument = e.periArgument;
    state.shownAscNode = e.ascNode;
    // The comet position works at 1950.0; elements already there stay untouched.
    if (e.elementEquinox != 1950.0f) {
        const orbit::AngularElements reduced =
            orbit::reduceElements(e.inclination, e.periArgument, e.ascNode, e.elementEquinox, 1950.0f);
        e.inclination = reduced.inclination;
        e.periArgument = reduced.periArgument;
        e.ascNode = reduced.ascNode;
    }

    console::printLine();
    settings.outputEquinox =
        console::askSingleOrDefault("Equinox of output coordinates (CR = 2000.0)", 2000.0f);

    chooseDestination(state);

    using console::ValueType;
    console::printLine();
    const auto first = console::ask("First day (YYYY,M,D)",
                                    {ValueType::Single, ValueType::Single, ValueType::Single});
    settings.firstYear = std::get<float>(first[0]);
    settings.firstMonth = std::get<float>(first[1]);
    settings.firstDay = std::get<float>(first[2]);
    settings.dayCount = std::get<float>(console::askChecked(
        "How many days", {ValueType::Single},
        [](const auto& answer) { return dayCountProblem(std::get<float>(answer[0])); })[0]);

    state.monthLengths[2] = februaryLength(settings.firstYear);
    fillDailyContext(state);

    // Copies go in: the search may refer them to another equinox, and the
    // header shows the angles as entered.
    state.crossings = orbit::orbitalPlaneCrossings(e.periDay, e.periMonth, e.periYear,
                                                   state.shownInclination, state.shownPeriArgument,
                                                   state.shownAscNode, e.elementEquinox);

    const int destination = int(std::lrint(settings.outputChannel));
    if (destination == PRINTER_CHANNEL) {
        for (int i = 0; i < 4; ++i) {
            if (!console::printItems(destination, "", true)) endOnChannelFailure();
        }
    }
    console::clearScreen();
    if (!printHeader(state, int(SCREEN_CHANNEL))) endOnChannelFailure();
    if (destination != SCREEN_CHANNEL && !printHeader(state, destination)) endOnChannelFailure();

    if (destination == PRINTER_CHANNEL) {
        console::moveCursor(16, 1);
        console::print("   Printing...");
    } else if (destination == FILE_CHANNEL) {
        console::moveCursor(16, 1);
        console::print("   Writing to file " + settings.reportFileName + "...");
    }

    state.daily.printerPageCounter = 4;
    state.daily.screenPageCounter = 0;
}

}  // namespace dialogue
