// A chart's PNG read back, and what a person looks for on it: each series'
// colour inside its plot and nowhere else but its legend, nothing beyond the
// margins, the title inked.
#pragma once

#include "chart/chart_file.hpp"
#include "chart/chart_layout.hpp"
#include "chart/chart_render.hpp"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace chart_test {

// A PNG read back, with its pixels addressed in page points.
class Picture {
public:
    explicit Picture(const std::filesystem::path& path)
        : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Picture() { cairo_surface_destroy(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }
    chart::Rgb at(int x, int y) const {
        const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        std::uint32_t px;
        std::memcpy(&px, row + 4 * x, 4);
        return {((px >> 16) & 0xFF) / 255.0, ((px >> 8) & 0xFF) / 255.0, (px & 0xFF) / 255.0};
    }
    // Pixel rectangle of a box in points, grown by `pad` pixels.
    bool inside(int x, int y, const chart::Box& b, double pad = 0) const {
        const double s = chart::PNG_SCALE;
        return x >= b.x * s - pad && x <= b.right() * s + pad && y >= b.y * s - pad && y <= b.bottom() * s + pad;
    }

private:
    cairo_surface_t* surface_;
};

// Close enough for the antialiased edge of a line, too far for a blend of
// two other colours where lines cross.
inline bool near(chart::Rgb a, chart::Rgb b, double tolerance = 0.07) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

inline bool white(chart::Rgb a) { return a.r == 1 && a.g == 1 && a.b == 1; }

// Pixels of one series' colour: in its own plot, and astray (outside every
// plot and its legend swatch).
struct SeriesInk {
    const char* name = "";  // "NA-T", "TWIL", "DAWN", "NA-D", "magnitude", "track"
    int series = 0;         // its number in its panel's legend; -1 for the track
    chart::Rgb colour{};
    const chart::Panel* panel = nullptr;
    long inPlot = 0, astray = 0;
};

struct PageInk {
    long outsideMargins = 0, titleInk = 0;
    // NA-T, TWIL, DAWN, NA-D, the magnitude and the track, in that order.
    std::vector<SeriesInk> series;
};

inline PageInk pageInk(const Picture& png, const chart::ChartLayout& c) {
    PageInk ink;
    const std::pair<const char*, int> visibility[] = {{"NA-T", chart::EVENING_NAUTICAL},
                                                      {"TWIL", chart::EVENING_ASTRONOMICAL},
                                                      {"DAWN", chart::MORNING_ASTRONOMICAL},
                                                      {"NA-D", chart::MORNING_NAUTICAL}};
    for (const auto& [name, s] : visibility) ink.series.push_back({name, s, chart::visibilityColour(s), &c.visibility});
    ink.series.push_back({"magnitude", chart::MAGNITUDE, chart::brightnessColour(chart::MAGNITUDE), &c.brightness});
    ink.series.push_back({"track", -1, chart::TRACK_COLOUR, &c.track});
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            const chart::Rgb px = png.at(x, y);
            if (white(px)) continue;
            if (!png.inside(x, y, c.content)) ++ink.outsideMargins;
            if (png.inside(x, y, c.title.box)) ++ink.titleInk;
            for (SeriesInk& s : ink.series) {
                if (!near(px, s.colour)) continue;
                if (png.inside(x, y, s.panel->plot)) ++s.inPlot;
                else if (!png.inside(x, y, c.visibility.plot) && !png.inside(x, y, c.brightness.plot) &&
                         !png.inside(x, y, c.track.plot)) {
                    // (Inside another plot, two crossing lines can blend into any colour.)
                    bool inLegend = false;
                    for (const auto& e : s.panel->legend)
                        inLegend = inLegend || (e.series == s.series && png.inside(x, y, e.swatch, 3));
                    if (!inLegend) ++s.astray;
                }
            }
        }
    return ink;
}

}  // namespace chart_test
