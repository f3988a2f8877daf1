#include "chart/chart_render.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "numeric/degree_trig.hpp"

namespace chart {

namespace {

using numeric::PI;

// The nights up to which every value gets a dot as well as a line.
constexpr std::size_t DOTS_UP_TO = 62;

void setColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void drawText(cairo_t* cr, const TextItem& t, Rgb colour = {0, 0, 0}) {
    if (t.text.empty()) return;
    selectChartFont(cr, t.size, t.bold);
    setColour(cr, colour);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, t.text.c_str(), &ext);
    const double w = ext.x_advance;
    if (t.vertical) {
        cairo_save(cr);
        cairo_translate(cr, t.x, t.y);
        cairo_rotate(cr, -PI / 2);
        cairo_move_to(cr, -w / 2, 0.35 * t.size);
        cairo_show_text(cr, t.text.c_str());
        cairo_restore(cr);
        return;
    }
    const double x = t.align == Align::LEFT ? t.x : t.align == Align::CENTRE ? t.x - w / 2 : t.x - w;
    cairo_move_to(cr, x, t.y);
    cairo_show_text(cr, t.text.c_str());
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

void dot(cairo_t* cr, double x, double y, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, radius, 0, 2 * PI);
    cairo_fill(cr);
}

void setDash(cairo_t* cr, bool dashed) {
    const double dash[] = {5, 3};
    cairo_set_dash(cr, dash, dashed ? 2 : 0, 0);
}

// Frame, grid, ticks and their labels, axis titles, heading and legend.
void drawPanelFrame(cairo_t* cr, const Panel& p) {
    const Rgb grid{0.85, 0.85, 0.85};
    cairo_set_line_width(cr, 0.5);
    setColour(cr, grid);
    for (const Tick& t : p.yLeft.ticks) line(cr, p.plot.x, t.pos, p.plot.right(), t.pos);
    for (const Tick& t : p.x.ticks) line(cr, t.pos, p.plot.y, t.pos, p.plot.bottom());

    setColour(cr, {0, 0, 0});
    cairo_set_line_width(cr, 0.8);
    cairo_rectangle(cr, p.plot.x, p.plot.y, p.plot.w, p.plot.h);
    cairo_stroke(cr);
    for (const Tick& t : p.x.ticks) line(cr, t.pos, p.plot.bottom(), t.pos, p.plot.bottom() + 4);
    cairo_set_line_width(cr, 0.5);
    for (const Tick& t : p.minorX) line(cr, t.pos, p.plot.bottom(), t.pos, p.plot.bottom() + 2);
    cairo_set_line_width(cr, 0.8);
    for (const Tick& t : p.yLeft.ticks) line(cr, p.plot.x - 4, t.pos, p.plot.x, t.pos);
    if (p.yRight)
        for (const Tick& t : p.yRight->ticks) line(cr, p.plot.right(), t.pos, p.plot.right() + 4, t.pos);

    for (const Tick& t : p.x.ticks) drawText(cr, t.label);
    for (const Tick& t : p.yLeft.ticks) drawText(cr, t.label);
    if (p.yRight)
        for (const Tick& t : p.yRight->ticks) drawText(cr, t.label);
    drawText(cr, p.x.title);
    drawText(cr, p.yLeft.title);
    if (p.yRight) drawText(cr, p.yRight->title);
    drawText(cr, p.heading);
}

void clipTo(cairo_t* cr, const Box& b) {
    cairo_save(cr);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_clip(cr);
}

// Strokes a series night by night, broken where a value is absent; a night
// whose neighbours are both absent still shows as a dot.
template <class Value>
void drawSeries(cairo_t* cr, const ChartData& data, const Panel& p, const Scale& y, Rgb colour, bool dashed,
                Value value) {
    const std::size_t n = data.nights.size();
    setColour(cr, colour);
    cairo_set_line_width(cr, 1.6);
    setDash(cr, dashed);
    bool open = false;
    for (std::size_t i = 0; i < n; ++i) {
        const std::optional<double> v = value(data.nights[i]);
        if (!v || !std::isfinite(*v)) {
            open = false;
            continue;
        }
        const double px = p.x.scale.at(double(i)), py = y.at(*v);
        if (open) cairo_line_to(cr, px, py);
        else cairo_move_to(cr, px, py);
        open = true;
    }
    cairo_stroke(cr);
    setDash(cr, false);
    for (std::size_t i = 0; i < n; ++i) {
        const std::optional<double> v = value(data.nights[i]);
        if (!v || !std::isfinite(*v)) continue;
        const auto present = [&](std::size_t k) {
            const auto w = value(data.nights[k]);
            return w && std::isfinite(*w);
        };
        const bool alone = (i == 0 || !present(i - 1)) && (i + 1 == n || !present(i + 1));
        if (alone || n <= DOTS_UP_TO) dot(cr, p.x.scale.at(double(i)), y.at(*v), alone ? 2.2 : 1.5);
    }
}

void drawLegend(cairo_t* cr, const Panel& p, Rgb (*colour)(int), bool (*dashed)(int), bool (*filled)(int)) {
    for (const LegendEntry& e : p.legend) {
        setColour(cr, colour(e.series));
        if (filled(e.series)) {
            cairo_rectangle(cr, e.swatch.x, e.swatch.y, e.swatch.w, e.swatch.h);
            cairo_fill(cr);
        } else {
            cairo_set_line_width(cr, 1.6);
            setDash(cr, dashed(e.series));
            line(cr, e.swatch.x, e.swatch.y + e.swatch.h / 2, e.swatch.right(), e.swatch.y + e.swatch.h / 2);
            setDash(cr, false);
        }
        drawText(cr, e.text);
    }
}

bool visibilityDashed(int series) { return series == EVENING_NAUTICAL || series == MORNING_NAUTICAL; }
bool visibilityFilled(int series) { return series == MOON_SHADE; }
bool brightnessDashed(int series) { return series == ELONGATION; }
bool neverFilled(int) { return false; }

// A full Moon's night is shaded darkest, a new Moon's barely.
Rgb moonShade(double phasePercent) {
    const double f = std::isfinite(phasePercent) ? std::clamp(phasePercent, 0.0, 100.0) / 100.0 : 0.0;
    return {0.93 - 0.22 * f, 0.93 - 0.22 * f, 0.96 - 0.18 * f};
}

void drawVisibility(cairo_t* cr, const ChartData& data, const ChartLayout& c) {
    const Panel& p = c.visibility;
    clipTo(cr, p.plot);
    for (std::size_t i = 0; i < data.nights.size(); ++i) {
        const ChartNight& night = data.nights[i];
        if (!c.moonShading || !night.moonUpInDarkWindow) continue;
        setColour(cr, moonShade(night.moonPhasePercent));
        // Opaque, and reaching a little into the next night's column, so
        // that no hairline of white shows between two shaded nights.
        const double x0 = p.x.scale.at(double(i) - 0.5), x1 = p.x.scale.at(double(i) + 0.5);
        cairo_rectangle(cr, x0, p.plot.y, x1 - x0 + 0.4, p.plot.h);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    drawPanelFrame(cr, p);
    clipTo(cr, p.plot);
    const Scale& y = p.yLeft.scale;
    setColour(cr, {0, 0, 0});
    cairo_set_line_width(cr, 1.2);
    line(cr, p.plot.x, y.at(0), p.plot.right(), y.at(0));
    cairo_set_line_width(cr, 0.9);
    setDash(cr, true);
    setColour(cr, {0.35, 0.35, 0.35});
    line(cr, p.plot.x, y.at(c.altitudeLineDeg), p.plot.right(), y.at(c.altitudeLineDeg));
    setDash(cr, false);
    const auto series = [&](int s, std::optional<double> ChartNight::*member) {
        drawSeries(cr, data, p, y, visibilityColour(s), visibilityDashed(s),
                   [member](const ChartNight& n) { return n.*member; });
    };
    series(EVENING_NAUTICAL, &ChartNight::eveningNauticalAltDeg);
    series(EVENING_ASTRONOMICAL, &ChartNight::eveningAstronomicalAltDeg);
    series(MORNING_ASTRONOMICAL, &ChartNight::morningAstronomicalAltDeg);
    series(MORNING_NAUTICAL, &ChartNight::morningNauticalAltDeg);
    cairo_restore(cr);
    for (const TextItem& t : c.lineNames) drawText(cr, t, {0.2, 0.2, 0.2});
    drawLegend(cr, p, visibilityColour, visibilityDashed, visibilityFilled);
}

void drawBrightness(cairo_t* cr, const ChartData& data, const ChartLayout& c) {
    const Panel& p = c.brightness;
    drawPanelFrame(cr, p);
    if (!c.hasMagnitudes) {
        drawText(cr, c.brightnessMessage, {0.3, 0.3, 0.3});
        return;
    }
    clipTo(cr, p.plot);
    drawSeries(cr, data, p, p.yRight->scale, brightnessColour(ELONGATION), true,
               [](const ChartNight& n) { return std::optional<double>(n.elongationDeg); });
    drawSeries(cr, data, p, p.yLeft.scale, brightnessColour(MAGNITUDE), false,
               [](const ChartNight& n) { return n.magnitude; });
    cairo_restore(cr);
    drawLegend(cr, p, brightnessColour, brightnessDashed, neverFilled);
}

void drawTrack(cairo_t* cr, const ChartLayout& c) {
    const Panel& p = c.track;
    drawPanelFrame(cr, p);
    clipTo(cr, p.plot);
    const std::size_t n = c.trackX.size();
    setColour(cr, TRACK_COLOUR);
    cairo_set_line_width(cr, 1.4);
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(c.trackX[i]) || !std::isfinite(c.trackY[i])) continue;
        if (i == 0 || c.trackBreakBefore[i]) cairo_move_to(cr, c.trackX[i], c.trackY[i]);
        else cairo_line_to(cr, c.trackX[i], c.trackY[i]);
    }
    cairo_stroke(cr);
    for (std::size_t i = 0; i < n; ++i) {
        const bool alone = (i == 0 || c.trackBreakBefore[i]) && (i + 1 == n || c.trackBreakBefore[i + 1]);
        if ((alone || n <= 2 * DOTS_UP_TO) && std::isfinite(c.trackX[i]) && std::isfinite(c.trackY[i]))
            dot(cr, c.trackX[i], c.trackY[i], alone ? 2.0 : 1.3);
    }
    for (const TrackLabel& l : c.trackLabels)
        if (l.kind == TrackLabelKind::Date) dot(cr, l.pointX, l.pointY, 2.4);
    // Each date tied to its dot by a thin leader, from the dot's edge.
    setColour(cr, Rgb{0.3, 0.3, 0.3});
    cairo_set_line_width(cr, 0.8);
    for (const TrackLabel& l : c.trackLabels) {
        if (l.kind != TrackLabelKind::Date) continue;
        const double dx = l.leaderX - l.pointX, dy = l.leaderY - l.pointY;
        const double length = std::hypot(dx, dy);
        if (!(length > 3.0)) continue;
        cairo_move_to(cr, l.pointX + dx / length * 2.4, l.pointY + dy / length * 2.4);
        cairo_line_to(cr, l.leaderX, l.leaderY);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    for (const TrackLabel& l : c.trackLabels)
        drawText(cr, l.text, l.kind == TrackLabelKind::Date ? Rgb{0.1, 0.1, 0.1} : Rgb{0.45, 0.2, 0.0});
}

}  // namespace

void selectChartFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

std::optional<std::string> chartFaceProblem() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    std::optional<std::string> problem;
    for (const bool bold : {false, true}) {
        selectChartFont(cr, 10, bold);
        cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
        // A face found through the system's fonts is a FreeType one; the
        // built-in fallback is not.
        bool usable = cairo_scaled_font_status(font) == CAIRO_STATUS_SUCCESS &&
                      cairo_scaled_font_get_type(font) == CAIRO_FONT_TYPE_FT;
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        if (usable) {
            const char* degree = "\xC2\xB0";
            usable = cairo_scaled_font_text_to_glyphs(font, 0, 0, degree, 2, &glyphs, &count, nullptr, nullptr,
                                                      nullptr) == CAIRO_STATUS_SUCCESS &&
                     count == 1 && glyphs[0].index != 0;  // glyph 0 is the face's box for what it lacks
            cairo_glyph_free(glyphs);
        }
        if (!usable) {
            problem = std::string("cannot draw the chart: its font, DejaVu Sans") + (bold ? " Bold" : "") +
                      ", cannot be loaded (is fonts-dejavu-core installed?)";
            break;
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return problem;
}

Rgb visibilityColour(int series) {
    switch (series) {
        case EVENING_NAUTICAL: return {0.95, 0.55, 0.05};
        case EVENING_ASTRONOMICAL: return {0.80, 0.10, 0.10};
        case MORNING_ASTRONOMICAL: return {0.10, 0.30, 0.85};
        case MORNING_NAUTICAL: return {0.05, 0.60, 0.35};
        default: return moonShade(75);
    }
}

Rgb brightnessColour(int series) {
    return series == MAGNITUDE ? Rgb{0.50, 0.05, 0.55} : Rgb{0.45, 0.45, 0.45};
}

void drawChart(cairo_t* cr, const ChartData& data, const ChartLayout& c) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    drawText(cr, c.title);
    for (const TextItem& t : c.subtitle) drawText(cr, t, {0.15, 0.15, 0.15});
    if (data.nights.empty()) return;
    drawVisibility(cr, data, c);
    drawBrightness(cr, data, c);
    drawTrack(cr, c);
}

}  // namespace chart
