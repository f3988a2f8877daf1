#include "chart/chart_file.hpp"

#include "chart/chart_drawing.hpp"
#include "chart/chart_layout.hpp"

#include <string_view>

#include "console/file_output.hpp"
#include "console/program_module.hpp"

namespace chart {

namespace {

// The chart module's functions, or why they cannot be had.
console::Result<const ChartDrawing*> chartDrawing() {
    return console::moduleTable<ChartDrawing>(CHART_MODULE, CHART_MODULE_ENTRY, "cannot draw charts");
}

}  // namespace


std::optional<ChartFormat> chartFormatFor(std::string_view path) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::nullopt;
    std::string ext(path.substr(dot + 1));
    for (char& ch : ext)
        if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    if (ext == "svg") return ChartFormat::SVG;
    if (ext == "png") return ChartFormat::PNG;
    if (ext == "pdf") return ChartFormat::PDF;
    return std::nullopt;
}

console::Status writeChart(const ChartData& data, const std::string& path) {
    const auto format = chartFormatFor(path);
    if (!format)
        return console::Stop{"unknown chart format of " + path + ": the file name must end in .svg, .png or .pdf", 2};
    auto output = console::openFileOutput(path);
    if (!output) return output.stop();
    const auto drawing = chartDrawing();
    if (!drawing) return drawing.stop();
    // A chart not drawn whole is dropped with its output: the old file stays.
    std::optional<console::Stop> outputFailure;
    const auto failure = (*drawing)->draw(**output, *format, data, chartLayout(data), outputFailure);
    if (outputFailure) return console::Stop{outputFailure->message, 1};
    if (failure) return console::Stop{console::cannotLine("write", path, *failure), 1};
    return (*output)->finish();
}

std::optional<std::string> chartFontProblem() {
    const auto drawing = chartDrawing();
    if (!drawing) return drawing.stop().message;
    return (*drawing)->fontProblem();
}

}  // namespace chart
