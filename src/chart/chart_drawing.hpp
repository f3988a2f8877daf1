// What the chart module (cometeph-chart.so, the drawing with cairo) gives
// the program: the program lays the chart out and owns the file, the module
// draws into it.  Both sides are built from this one header.
#pragma once

#include "chart/chart_data.hpp"
#include "chart/chart_file.hpp"
#include "chart/chart_layout.hpp"
#include "console/outcome.hpp"
#include "console/output.hpp"

#include <optional>
#include <string>

namespace chart {

struct ChartDrawing {
    // Why the chart's face cannot be drawn with, or nothing (chart_render.hpp).
    std::optional<std::string> (*fontProblem)();
    // Draws the whole chart into `output`.  A failed write of the output is
    // kept in `outputFailure`; any other failure is given as cairo's reason.
    std::optional<std::string> (*draw)(console::Output& output, ChartFormat format, const ChartData& data,
                                       const ChartLayout& layout, std::optional<console::Stop>& outputFailure);
};

inline constexpr const char* CHART_MODULE = "cometeph-chart.so";
// extern "C" const ChartDrawing* cometeph_chart_drawing();
inline constexpr const char* CHART_MODULE_ENTRY = "cometeph_chart_drawing";

}  // namespace chart
