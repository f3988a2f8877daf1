#include "report/report_setup.hpp"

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
            (site.longitude >= 0 ? " W" : " E") +
            site::partsPicture("####d##m##s", {site.lonDeg, site.lonMin, site.lonSec}) +
            "   Latitude:" + (site.latitude >= 0 ? " N" : " S") +
            site::partsPicture("###d##m##s", {site.latDeg, site.latMin, site.latSec}),
        "",
    };
}

daily::DailySetup dailySetupOf(const RunRequest& request) {
    daily::DailySetup setup;
    setup.elements = orbit::referredTo1950(request.elements);
    const site::ObserverSite& site = request.site;
    setup.site = daily::siteFrameOf(site.latitude, site.longitude);
    setup.zone = site::zoneClockOf(site);
    setup.outputEquinox = request.outputEquinox;
    setup.firstDay = request.firstDay;
    setup.dayCount = request.dayCount;
    return setup;
}

}  // namespace report
