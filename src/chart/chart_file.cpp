#include "chart/chart_file.hpp"

#include "chart/chart_layout.hpp"
#include "chart/chart_render.hpp"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <string_view>

#include "console/file_output.hpp"

namespace chart {

namespace {

// The output cairo's stream writes into, with the first failure kept.
struct StreamInto {
    console::Output& output;
    std::optional<console::Stop> failure;
};

cairo_status_t writeToOutput(void* closure, const unsigned char* data, unsigned int length) {
    auto* stream = static_cast<StreamInto*>(closure);
    if (stream->failure) return CAIRO_STATUS_WRITE_ERROR;
    const console::Status written =
        stream->output.write(std::string_view(reinterpret_cast<const char*>(data), length));
    if (written) return CAIRO_STATUS_SUCCESS;
    stream->failure = written.stop();
    return CAIRO_STATUS_WRITE_ERROR;
}

// Draws the whole chart into the output; the reason on failure.
std::optional<std::string> drawInto(StreamInto& stream, ChartFormat format, const ChartData& data,
                                    const std::string& path) {
    const ChartLayout layout = chartLayout(data);
    cairo_surface_t* surface = nullptr;
    switch (format) {
        case ChartFormat::SVG:
            surface = cairo_svg_surface_create_for_stream(writeToOutput, &stream, layout.pageWidth, layout.pageHeight);
            break;
        case ChartFormat::PDF:
            surface = cairo_pdf_surface_create_for_stream(writeToOutput, &stream, layout.pageWidth, layout.pageHeight);
            if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
                cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, layout.title.text.c_str());
                cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "cometeph");
            }
            break;
        case ChartFormat::PNG:
            surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(std::ceil(layout.pageWidth * PNG_SCALE)),
                                                 int(std::ceil(layout.pageHeight * PNG_SCALE)));
            break;
    }
    cairo_t* cr = cairo_create(surface);
    if (format == ChartFormat::PNG) cairo_scale(cr, PNG_SCALE, PNG_SCALE);
    drawChart(cr, data, layout);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status == CAIRO_STATUS_SUCCESS && format == ChartFormat::PNG)
        status = cairo_surface_write_to_png_stream(surface, writeToOutput, &stream);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (stream.failure) return stream.failure->message;
    if (status != CAIRO_STATUS_SUCCESS) return console::cannotLine("write", path, cairo_status_to_string(status));
    return std::nullopt;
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
    StreamInto stream{**output, std::nullopt};
    // A chart not drawn whole is dropped with its output: the old file stays.
    if (auto failure = drawInto(stream, *format, data, path)) return console::Stop{*failure, 1};
    return (*output)->finish();
}

}  // namespace chart
