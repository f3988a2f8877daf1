#include "chart/chart_file.hpp"

#include "chart/chart_layout.hpp"
#include "chart/chart_render.hpp"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace chart {

namespace {

struct FileSink {
    int fd = -1;
    int error = 0;  // errno of the first failed write
};

cairo_status_t writeToSink(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<FileSink*>(closure);
    while (length > 0) {
        const ssize_t n = ::write(sink->fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (sink->error == 0) sink->error = n < 0 ? errno : EIO;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

// Draws the whole chart into the open file; the reason on failure.
std::optional<std::string> drawInto(FileSink& sink, ChartFormat format, const ChartData& data) {
    const ChartLayout layout = chartLayout(data);
    cairo_surface_t* surface = nullptr;
    switch (format) {
        case ChartFormat::SVG:
            surface = cairo_svg_surface_create_for_stream(writeToSink, &sink, layout.pageWidth, layout.pageHeight);
            break;
        case ChartFormat::PDF:
            surface = cairo_pdf_surface_create_for_stream(writeToSink, &sink, layout.pageWidth, layout.pageHeight);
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
        status = cairo_surface_write_to_png_stream(surface, writeToSink, &sink);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (sink.error != 0) return std::string(std::strerror(sink.error));
    if (status != CAIRO_STATUS_SUCCESS) return std::string(cairo_status_to_string(status));
    return std::nullopt;
}

// The temporary file of the chart being written, for removeUnfinishedChart
// (a signal handler): set once the file exists, cleared before the rename.
constexpr std::size_t MAX_PATH_TEXT = 4096;
char unfinished[MAX_PATH_TEXT] = {};
volatile std::sig_atomic_t hasUnfinished = 0;

// Runs `step` with every signal held back, so that a handler sees the
// temporary file either recorded or not there.
template <class Step>
auto withSignalsHeld(Step step) {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    auto result = step();
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return result;
}

ChartError writeFailed(const std::string& path, const std::string& reason) {
    return {ChartFailure::WRITE_FAILED, "cannot write the chart " + path + ": " + reason};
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

std::optional<ChartError> writeChart(const ChartData& data, const std::string& path) {
    const auto format = chartFormatFor(path);
    if (!format)
        return ChartError{ChartFailure::UNKNOWN_FORMAT,
                          "unknown chart format of " + path + ": the file name must end in .svg, .png or .pdf"};
    const std::filesystem::path target(path);
    if (!target.has_filename()) return writeFailed(path, "not a file name");
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // Hidden, and unique, so that a reader of the folder never takes it for the chart.
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    const std::string pattern = (folder / hidden).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (name.size() > MAX_PATH_TEXT) return writeFailed(path, std::strerror(ENAMETOOLONG));
    FileSink sink;
    sink.fd = withSignalsHeld([&] {
        const int fd = ::mkstemp(name.data());
        if (fd >= 0) {
            std::memcpy(unfinished, name.data(), name.size());
            hasUnfinished = 1;
        }
        return fd;
    });
    if (sink.fd < 0) return writeFailed(path, std::strerror(errno));
    const std::string temporary(name.data());

    // mkstemp makes the file private; a chart is as readable as any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(sink.fd, 0666 & ~mask);

    std::optional<std::string> failure = drawInto(sink, *format, data);
    if (!failure && ::fsync(sink.fd) != 0) failure = std::strerror(errno);
    if (::close(sink.fd) != 0 && !failure) failure = std::strerror(errno);
    if (!failure && withSignalsHeld([&] {
            hasUnfinished = 0;
            return std::rename(temporary.c_str(), path.c_str());
        }) != 0)
        failure = std::strerror(errno);
    if (failure) {
        hasUnfinished = 0;
        ::unlink(temporary.c_str());
        return writeFailed(path, *failure);
    }
    return std::nullopt;
}

void removeUnfinishedChart() {
    if (hasUnfinished) {
        hasUnfinished = 0;
        ::unlink(unfinished);
    }
}

}  // namespace chart
