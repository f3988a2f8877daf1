// Writing a chart to a file: SVG, PNG or PDF by the file name's extension.
// The file appears whole or not at all.
#pragma once

#include "chart/chart_data.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace chart {

enum class ChartFormat { SVG, PNG, PDF };

// The format named by the extension of `path` (".svg", ".png", ".pdf", in
// any case), none for any other.
std::optional<ChartFormat> chartFormatFor(std::string_view path);

enum class ChartFailure {
    UNKNOWN_FORMAT,  // a usage error: the name asks for no format we write
    WRITE_FAILED,    // the file could not be written; the target is untouched
};

struct ChartError {
    ChartFailure kind;
    std::string message;  // one line, naming the file and the reason
};

// PNG pixels per page point (about 108 pixels per inch).
inline constexpr double PNG_SCALE = 1.5;

// Draws `data` into `path` through the program's file output
// (console/file_output.hpp): a private temporary file that takes the name
// only once the drawing is complete, a read-only file refused, the mode of
// the file replaced kept, a device or pipe written in place.  Gives the
// reason when nothing was written.
std::optional<ChartError> writeChart(const ChartData& data, const std::string& path);

}  // namespace chart
