#include "report/report_setup.hpp"

#include <algorithm>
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
    return {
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
