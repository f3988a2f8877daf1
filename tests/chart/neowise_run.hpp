// The run most chart tests draw: NEOWISE in July 2020 from a hilltop at
// 45.5 N, 73.57 W on Eastern time with daylight saving.
#pragma once

#include "../e2e/run_helpers.hpp"
#include "elements/element_file.hpp"
#include "chart/run_chart.hpp"
#include "report/report_setup.hpp"
#include "report/run_request.hpp"
#include "site/observer_site.hpp"

namespace chart_test {

inline report::RunRequest neowiseRequest(int firstDay, float days, float equinox = 2000) {
    report::RunRequest request;
    site::ObserverSite site;
    site.locationName = "Hilltop";
    site.longitudeWestDeg = 73.57f;
    site.latitudeDeg = 45.5f;
    site.zoneNumber = 1;
    site.dstInSummer = 1;
    request.site = site::withDisplayParts(site);
    const auto elements = elements::readElementFile(e2e::sourcePath("examples/neowise.txt"));
    if (elements) request.elements = *elements;
    request.outputEquinox = equinox;
    request.firstDay = {.year = 2020, .month = 7, .day = double(firstDay)};
    request.dayCount = days;
    return request;
}

// The chart's nights of a run request, as `cometeph chart` computes them.
inline chart::ChartData chartDataOf(const report::RunRequest& request) {
    // As the chart command makes it.
    chart::ChartData data;
    if (request.method == report::Method::Precise) {
        auto setup = report::preciseSetupOf(request);
        if (!setup) return {};
        data = chart::chartDataOf(std::move(*setup), request.site.locationName);
    } else {
        data = chart::chartDataOf(report::dailySetupOf(request), request.site.locationName);
    }
    data.planeCrossings = report::planeCrossingsInDateOrder(request.elements);
    return data;
}

}  // namespace chart_test
