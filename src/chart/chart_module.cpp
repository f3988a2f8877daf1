// The chart module, cometeph-chart.so: the drawing with cairo, opened by
// the program only when it draws a chart.
#include "chart/chart_drawing.hpp"
#include "chart/chart_render.hpp"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <string_view>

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

// Draws the whole chart into the output; cairo's reason on failure, a
// failed write kept in the stream.
std::optional<std::string> drawInto(StreamInto& stream, ChartFormat format, const ChartData& data,
                                    const ChartLayout& layout) {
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
    if (!stream.failure && status != CAIRO_STATUS_SUCCESS) return std::string(cairo_status_to_string(status));
    return std::nullopt;
}


std::optional<std::string> draw(console::Output& output, ChartFormat format, const ChartData& data,
                                const ChartLayout& layout, std::optional<console::Stop>& outputFailure) {
    StreamInto stream{output, std::nullopt};
    auto failure = drawInto(stream, format, data, layout);
    outputFailure = std::move(stream.failure);
    return failure;
}

constexpr ChartDrawing DRAWING{chartFaceProblem, draw};

}  // namespace

}  // namespace chart

extern "C" __attribute__((visibility("default"))) const chart::ChartDrawing* cometeph_chart_drawing() {
    return &chart::DRAWING;
}
