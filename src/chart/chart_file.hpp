// Writing a chart to a file: SVG, PNG or PDF by the file name's extension.
// The file appears whole or not at all.
#pragma once

#include "chart/chart_data.hpp"
#include "console/outcome.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace chart {

enum class ChartFormat { SVG, PNG, PDF };

// The format named by the extension of `path` (".svg", ".png", ".pdf", in
// any case), none for any other.
std::optional<ChartFormat> chartFormatFor(std::string_view path);

// PNG pixels per page point (about 108 pixels per inch).
inline constexpr double PNG_SCALE = 1.5;

// Draws `data` into `path` through the program's file output
// (console/file_output.hpp): a private temporary file that takes the name
// only once the drawing is complete, a read-only file refused, the mode of
// the file replaced kept, a device or pipe written in place.  Gives the
// reason when nothing was written: status 2 for a name that asks for no
// format we write (a usage error), 1 for a file that could not be written.
// The drawing itself is the chart module's (chart_drawing.hpp), opened on
// the first chart of the run; a module that cannot be opened is the reason.
[[nodiscard]] console::Status writeChart(const ChartData& data, const std::string& path);

// Why no chart can be drawn, or nothing: the chart module cannot be opened,
// or the chart's face cannot be loaded (a face without the degree sign
// would draw boxes for it).  One line.
std::optional<std::string> chartFontProblem();

}  // namespace chart
