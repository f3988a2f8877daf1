// Drawing a laid-out chart with cairo, in page points.
#pragma once

#include "chart/chart_data.hpp"
#include "chart/chart_layout.hpp"

#include <cairo.h>

#include <optional>
#include <string>

namespace chart {

struct Rgb {
    double r, g, b;
};

// The colour each series is drawn in; tests look for these on the page.
Rgb visibilityColour(int series);
Rgb brightnessColour(int series);
inline constexpr Rgb TRACK_COLOUR{0.10, 0.15, 0.55};

// The chart's face at `size` points, with unhinted metrics so that a text
// takes the same width in every format and at every scale.
void selectChartFont(cairo_t* cr, double size, bool bold);

// Why the chart's face cannot be drawn with, or nothing: when the system's
// fonts cannot be read (none installed, no descriptor left to open them)
// cairo falls back on a built-in face, and a face without the degree sign
// draws boxes for it.  One line, naming the face.
std::optional<std::string> chartFaceProblem();

// Draws everything of `layout` (made from `data`) on `cr`, whose user space
// is the page in points.
void drawChart(cairo_t* cr, const ChartData& data, const ChartLayout& layout);

}  // namespace chart
