#include "report/report_setup.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <tuple>
#include <utility>

#include "console/text_cut.hpp"
#include "console/values.hpp"
#include "orbit/element_reduction.hpp"

namespace report {

namespace {

constexpr std::size_t HEADER_NAME_LENGTH = 21;
constexpr const char* CROSSING_PICTURE = "  ##### ## ##.### UT      ( ##h ##m UT )";

std::string crossingText(const orbit::CrossingDate& c) {
    return console::formatPicture(CROSSING_PICTURE, {double(c.date.year), double(c.date.month), c.date.day,
                                                     double(c.hour), double(c.minute)});
}

}  // namespace

orbit::CrossingDates crossingsOf(const orbit::CometElements& e) {
    // Searched from the perihelion date with the angles as given: the search
    // refers them to the equinox it needs.
    return orbit::orbitalPlaneCrossings({.year = e.periYear, .month = e.periMonth, .day = e.periDay}, e.inclination,
                                        e.periArgument, e.ascNode, e.elementEquinox);
}

namespace {

// "Precise method, perturbed orbit (epoch 2026-01-03 TT), elevation 350 m".
std::string methodLine(const RunRequest& request) {
    std::string line = console::tabTo(4) + "Precise method, ";
    const auto& epoch = request.elements.osculationEpoch;
    if (request.orbit == OrbitModel::Perturbed && epoch) {
        char text[48];
        std::snprintf(text, sizeof text, "%04.0f-%02.0f-%02.0f", double(epoch->year), double(epoch->month),
                      epoch->day);
        line += std::string("perturbed orbit (epoch ") + text + " TT)";
    } else {
        line += "two-body orbit";
    }
    char metres[32];
    const auto [end, ec] = std::to_chars(metres, metres + sizeof metres, request.site.elevationM);
    return line + ", elevation " + std::string(metres, ec == std::errc() ? end : metres) + " m";
}

}  // namespace

std::vector<std::string> planeCrossingsInDateOrder(const orbit::CometElements& elements) {
    const orbit::CrossingDates found = crossingsOf(elements);
    orbit::CrossingDate inOrder[] = {found.firstCrossing, found.secondCrossing};
    const auto key = [](const orbit::CrossingDate& c) { return std::tuple{c.date.year, c.date.month, c.date.day}; };
    if (key(inOrder[1]) < key(inOrder[0])) std::swap(inOrder[0], inOrder[1]);
    std::vector<std::string> texts;
    for (const orbit::CrossingDate& c : inOrder) {
        const double values[] = {double(c.date.year), double(c.date.month), c.date.day, double(c.hour),
                                 double(c.minute)};
        if (!std::all_of(std::begin(values), std::end(values),
                         [](double v) { return std::isfinite(v) && std::fabs(v) < 1e6; }))
            continue;
        char text[48];
        const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02dZ", int(c.date.year),
                                    int(c.date.month), int(std::floor(c.date.day)), int(c.hour), int(c.minute));
        if (n > 0 && n < int(sizeof text)) texts.push_back(text);
    }
    return texts;
}

HeaderLines headerLines(const RunRequest& request) {
    const orbit::CometElements& e = request.elements;
    const site::ObserverSite& site = request.site;
    const orbit::CrossingDates crossings = crossingsOf(e);
    const std::string tab = console::tabTo(4);
    HeaderLines lines{
        tab + BANNER,
        "",
        tab + "Comet " + e.cometName + "    Perihelion date: " +
            console::formatPicture("#### ## ##.#####",
                                   {double(e.periYear), double(e.periMonth), e.periDay}),
        tab + "Perihelion distance: " + console::formatPicture("##.#######", {e.periDistance}) +
            "           Eccentricity: " + console::formatPicture("#.#######", {e.eccentricity}),
        tab + "Perihelion argument: " + console::formatPicture("###.#####", {e.periArgument}) +
            "            Inclination : " + console::formatPicture("###.#####", {e.inclination}),
        tab + "Long. of asc. node : " + console::formatPicture("###.#####", {e.ascNode}) +
            "     Equinox of elements: " +
            console::formatPicture("#####.###", {double(e.elementEquinox)}),
        console::tabTo(39) + "Equinox of coordin.: " +
            console::formatPicture("#####.###", {double(request.outputEquinox)}),
        tab + "Orbital plane crossings: " + crossingText(crossings.firstCrossing),
        console::tabTo(29) + crossingText(crossings.secondCrossing),
        "",
        tab + console::firstCharacters(site.locationName, HEADER_NAME_LENGTH) + "   " + "Longitude:" +
            (site.longitudeWestDeg >= 0 ? " W" : " E") +
            site::partsPicture("####d##m##s", {site.lonDeg, site.lonMin, site.lonSec}) +
            "   Latitude:" + (site.latitudeDeg >= 0 ? " N" : " S") +
            site::partsPicture("###d##m##s", {site.latDeg, site.latMin, site.latSec}),
        "",
    };
    // Under the precise method a line of its own, after the plane crossings,
    // says what made the places.
    if (request.method == Method::Precise) lines.insert(lines.begin() + 9, methodLine(request));
    return lines;
}

precise::Observer observerOf(const site::ObserverSite& site) {
    // The site counts longitude west positive.
    return {.latitudeDeg = double(site.latitudeDeg), .longitudeEastDeg = -double(site.longitudeWestDeg),
            .elevationM = double(site.elevationM)};
}

std::optional<precise::CometOrbit> preciseOrbitOf(const orbit::CometElements& elements, OrbitModel model) {
    const auto orbitElements = precise::orbitElementsOf(elements);
    if (!orbitElements) return std::nullopt;
    if (model == OrbitModel::Perturbed) return precise::CometOrbit::perturbed(*orbitElements);
    return precise::CometOrbit::twoBody(*orbitElements);
}

console::Result<precise::DaySetup> preciseSetupOf(const RunRequest& request) {
    auto orbit = preciseOrbitOf(request.elements, request.orbit);
    if (!orbit)
        return console::Stop{"the elements of " + request.elements.cometName + " give no " +
                             (request.orbit == OrbitModel::Perturbed ? "perturbed orbit" : "orbit")};
    return precise::DaySetup{.orbit = std::move(*orbit),
                             .elements = request.elements,
                             .observer = observerOf(request.site),
                             .clock = zoneClockOf(request.site),
                             .outputEquinox = double(request.outputEquinox),
                             .firstDay = request.firstDay,
                             .dayCount = (long long)std::max(1.0, std::ceil(double(request.dayCount)))};
}

daily::DailySetup dailySetupOf(const RunRequest& request) {
    daily::DailySetup setup;
    setup.elements = orbit::referredTo1950(request.elements);
    const site::ObserverSite& site = request.site;
    setup.site = daily::siteFrameOf(site.latitudeDeg, site.longitudeWestDeg);
    setup.zone = site::zoneClockOf(site);
    setup.outputEquinox = request.outputEquinox;
    setup.firstDay = request.firstDay;
    setup.dayCount = request.dayCount;
    return setup;
}

}  // namespace report
