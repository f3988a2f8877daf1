#include "chart/chart_layout.hpp"

#include <algorithm>
#include <utility>
#include <cmath>
#include <cstdio>
#include <limits>

#include "numeric/degree_trig.hpp"

namespace chart {

namespace {

// A4 portrait, in points, with a margin all round.
constexpr double PAGE_WIDTH = 595.276;
constexpr double PAGE_HEIGHT = 841.890;
constexpr double MARGIN = 36.0;
// Room beside the plots for tick labels and the rotated axis titles.
constexpr double SIDE_ROOM = 46.0;

constexpr double TITLE_SIZE = 15.0;
constexpr double SUBTITLE_SIZE = 9.0;
constexpr double HEADING_SIZE = 10.0;
constexpr double LEGEND_SIZE = 8.0;
constexpr double TICK_SIZE = 8.0;
constexpr double AXIS_TITLE_SIZE = 8.5;
constexpr double TRACK_DATE_SIZE = 7.5;
constexpr double LINE_NAME_SIZE = 7.0;
constexpr double TRACK_CONSTELLATION_SIZE = 8.0;
// The face's ascent and descent as parts of the font size.
constexpr double ASCENT = 0.93;
constexpr double DESCENT = 0.24;
// Smallest gap between two tick labels of one axis.
constexpr double LABEL_GAP = 8.0;

using numeric::DEG;
constexpr double LUNAR_MONTH_DAYS = 29.53;

// Advance widths of the chart's face, rounded up per class of character:
// the ems of the byte at text[i], none for the inside of a multi-byte
// character.
double characterEm(std::string_view text, std::size_t i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if ((ch & 0xC0) == 0x80) return 0;  // inside a multi-byte character
    if (ch == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xB0) return 0.55;  // the degree sign
    if (ch >= '0' && ch <= '9') return 0.64;
    if (ch == ' ' || ch == '.' || ch == ',' || ch == ':' || ch == ';' || ch == '\'' || ch == '!' || ch == '|' ||
        ch == 'i' || ch == 'j' || ch == 'l')
        return 0.40;
    if (ch == '-' || ch == '(' || ch == ')' || ch == '/' || ch == '[' || ch == ']' || ch == 'f' || ch == 'r' ||
        ch == 't')
        return 0.50;
    if (ch == 'm' || ch == 'w' || ch == 'M' || ch == 'W' || ch == '@' || ch == '%') return 1.05;
    if (ch >= 'a' && ch <= 'z') return 0.66;
    if (ch >= 'A' && ch <= 'Z') return 0.84;
    return 1.0;
}

// The ems of the text added one character after another to `em`.
double emOf(std::string_view text, double em) {
    for (std::size_t i = 0; i < text.size(); ++i) em += characterEm(text, i);
    return em;
}

double widthOf(double em, double size, bool bold) { return em * size * (bold ? 1.12 : 1.0); }

TextItem textAt(std::string text, double size, bool bold, double x, double baseline) {
    TextItem t;
    t.size = size;
    t.bold = bold;
    t.x = x;
    t.y = baseline;
    const double w = textWidth(text, size, bold);
    t.box = {x, baseline - ASCENT * size, w, (ASCENT + DESCENT) * size};
    t.text = std::move(text);
    return t;
}

TextItem textCentred(std::string text, double size, bool bold, double centreX, double baseline) {
    TextItem t = textAt(text, size, bold, centreX - textWidth(text, size, bold) / 2, baseline);
    t.align = Align::CENTRE;
    t.x = centreX;
    return t;
}

TextItem textEndingAt(std::string text, double size, bool bold, double rightX, double baseline) {
    TextItem t = textAt(text, size, bold, rightX - textWidth(text, size, bold), baseline);
    t.align = Align::RIGHT;
    t.x = rightX;
    return t;
}

// Rotated a quarter turn, read from the bottom up, centred on (cx, cy).
TextItem textVertical(std::string text, double size, double cx, double cy) {
    TextItem t;
    t.size = size;
    t.x = cx;
    t.y = cy;
    t.vertical = true;
    const double w = textWidth(text, size, false);
    const double h = (ASCENT + DESCENT) * size;
    t.box = {cx - h / 2, cy - w / 2, h, w};
    t.text = std::move(text);
    return t;
}

// Cut a line to `width` points, marking the cut with "...".  The widths of
// the characters add up, so the longest start that fits is found in one
// pass, however long the line.
std::string fitted(std::string text, double size, bool bold, double width) {
    if (textWidth(text, size, bold) <= width) return text;
    double em = 0;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if ((ch & 0xC0) != 0x80) {
            // A character begins here: the text before it is a whole start.
            if (widthOf(emOf("...", em), size, bold) > width) break;
            keep = i;
        }
        em += characterEm(text, i);
    }
    text.resize(keep);
    return text + "...";
}

std::string formatNumber(const char* format, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

std::string degreesText(double value, bool signed_) {
    if (std::fabs(value) < 1e-9) value = 0;  // no "-0"
    const double rounded = std::round(value);
    const bool whole = std::fabs(value - rounded) < 1e-6;
    std::string s = whole ? formatNumber(signed_ ? "%+.0f" : "%.0f", rounded)
                          : formatNumber(signed_ ? "%+.1f" : "%.1f", value);
    if (signed_ && s == "+0") s = "0";
    return s + "\xC2\xB0";
}

// 1, 2 and 5 times a power of ten: the smallest at least `rough`.
double niceStep(double rough) {
    if (!(rough > 0)) return 1;
    const double p = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= rough * (1 - 1e-9)) return m * p;
    return 10 * p;
}

std::vector<double> multiplesWithin(double lo, double hi, double step) {
    std::vector<double> out;
    const double a = std::min(lo, hi), b = std::max(lo, hi);
    for (double k = std::ceil(a / step - 1e-9); k * step <= b + step * 1e-9; ++k) out.push_back(k * step);
    return out;
}

// Value ticks of a vertical axis, labels right of `labelX` (left axis: their
// right end at labelX) and centred on the tick.
void valueTicks(Axis& axis, double step, bool labelsLeft, double labelX,
                std::string (*label)(double)) {
    for (double v : multiplesWithin(axis.scale.lo, axis.scale.hi, step)) {
        Tick t;
        t.value = v;
        t.pos = axis.scale.at(v);
        const double baseline = t.pos + (ASCENT - DESCENT) * TICK_SIZE / 2;
        t.label = labelsLeft ? textEndingAt(label(v), TICK_SIZE, false, labelX, baseline)
                             : textAt(label(v), TICK_SIZE, false, labelX, baseline);
        axis.ticks.push_back(std::move(t));
    }
}

// Step of value ticks so that labels of a vertical axis stand apart.
double verticalStep(const Scale& s, double rough) {
    const double perUnit = std::fabs(s.p1 - s.p0) / std::fabs(s.hi - s.lo);
    const double minStep = (TICK_SIZE * (ASCENT + DESCENT) + 10) / perUnit;
    return niceStep(std::max(rough, minStep));
}

struct IsoDate {
    int year = 0, month = 0, day = 0;
};

IsoDate parseIso(const std::string& s) {
    IsoDate d;
    if (std::sscanf(s.c_str(), "%d-%d-%d", &d.year, &d.month, &d.day) != 3) return {};
    return d;
}

// Night indexes of the labelled date ticks: a whole number of days or of
// months apart, the smallest step whose labels keep LABEL_GAP between them.
std::vector<std::size_t> dateTickNights(const ChartData& data, double pointsPerNight, double labelWidth) {
    const std::size_t n = data.nights.size();
    const double need = labelWidth + LABEL_GAP;
    for (std::size_t step : {1u, 2u, 5u, 10u, 15u}) {
        if (double(step) * pointsPerNight < need) continue;
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < n; i += step) out.push_back(i);
        return out;
    }
    std::vector<IsoDate> dates;
    dates.reserve(n);
    for (const auto& night : data.nights) dates.push_back(parseIso(night.isoDate));
    for (int months : {1, 2, 3, 6, 12, 24, 60, 120, 240, 600, 1200}) {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < n; ++i) {
            const int m = dates[i].year * 12 + dates[i].month - 1;
            if (dates[i].day == 1 && m % months == 0) out.push_back(i);
        }
        bool apart = out.size() >= 2;
        for (std::size_t k = 1; apart && k < out.size(); ++k)
            apart = double(out[k] - out[k - 1]) * pointsPerNight >= need;
        if (apart) return out;
    }
    // Dates that cannot be read: whatever steps keep the labels apart.
    const auto step = std::max<std::size_t>(1, std::size_t(std::ceil(need / pointsPerNight)));
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < n; i += step) out.push_back(i);
    return out;
}

void dateAxis(Panel& panel, const ChartData& data) {
    const std::size_t n = data.nights.size();
    // Each night owns one column, centred on its index.
    panel.x.scale = {-0.5, double(n) - 0.5, panel.plot.x, panel.plot.right()};
    const double perNight = panel.plot.w / double(n);
    const double baseline = panel.plot.bottom() + 4 + ASCENT * TICK_SIZE;
    for (std::size_t i : dateTickNights(data, perNight, textWidth("0000-00-00", TICK_SIZE))) {
        Tick t;
        t.value = double(i);
        t.pos = panel.x.scale.at(t.value);
        t.label = textCentred(data.nights[i].isoDate, TICK_SIZE, false, t.pos, baseline);
        panel.x.ticks.push_back(std::move(t));
    }
    if (perNight >= 3)
        for (std::size_t i = 0; i < n; ++i) panel.minorX.push_back({double(i), panel.x.scale.at(double(i)), {}});
    panel.x.title = textCentred("Date of the report's row (its morning, then its evening)", AXIS_TITLE_SIZE, false,
                                panel.plot.x + panel.plot.w / 2, panel.plot.bottom() + 28);
}

// The heading and the legend above a panel, from `top`; returns the top of
// the plot.
double panelHeader(Panel& panel, const char* heading, const std::vector<std::pair<int, std::string>>& legend,
                   double left, double width, double top) {
    double baseline = top + ASCENT * HEADING_SIZE;
    panel.heading = textAt(heading, HEADING_SIZE, true, left, baseline);
    if (!legend.empty()) baseline += 13;
    double x = left;
    constexpr double SWATCH = 18, AFTER_SWATCH = 4, BETWEEN = 12;
    for (const auto& [series, text] : legend) {
        const double w = SWATCH + AFTER_SWATCH + textWidth(text, LEGEND_SIZE);
        if (x > left && x + w > left + width) {
            x = left;
            baseline += 11;
        }
        LegendEntry e;
        e.series = series;
        e.swatch = {x, baseline - 0.3 * LEGEND_SIZE - 3, SWATCH, 6};
        e.text = textAt(text, LEGEND_SIZE, false, x + SWATCH + AFTER_SWATCH, baseline);
        panel.legend.push_back(std::move(e));
        x += w + BETWEEN;
    }
    return baseline + 8;
}

constexpr double PANEL_FOOT = 36;  // date labels and the axis title below a plot

std::string altitudeLabel(double v) { return degreesText(v, true); }
std::string magnitudeLabel(double v) {
    if (std::fabs(v) < 1e-9) v = 0;  // no "-0" at the top of the scale
    return formatNumber(std::fabs(v - std::round(v)) < 1e-6 ? "%.0f" : "%.1f", v);
}
std::string elongationLabel(double v) { return degreesText(v, false); }
std::string declinationLabel(double v) { return degreesText(v, true); }
std::string raLabel(double hours) {
    double h = std::fmod(hours, 24.0);
    if (h < 0) h += 24;
    int minutes = int(std::lround(h * 60)) % (24 * 60);
    char buf[16];
    if (minutes % 60 == 0) std::snprintf(buf, sizeof buf, "%dh", minutes / 60);
    else std::snprintf(buf, sizeof buf, "%dh%02dm", minutes / 60, minutes % 60);
    return buf;
}

void layoutVisibility(ChartLayout& c, const ChartData& data, double left, double width, double& cursor) {
    Panel& p = c.visibility;
    // The Moon's nights are shaded while a lunar month spans a few points;
    // over centuries the shading would be a uniform tint.
    c.moonShading = width / double(data.nights.size()) * LUNAR_MONTH_DAYS >= 3;
    std::vector<std::pair<int, std::string>> legend = {
        {EVENING_NAUTICAL, "NA-T evening, Sun at -12\xC2\xB0"},
        {EVENING_ASTRONOMICAL, "TWIL evening, Sun at -18\xC2\xB0"},
        {MORNING_ASTRONOMICAL, "DAWN morning, Sun at -18\xC2\xB0"},
        {MORNING_NAUTICAL, "NA-D morning, Sun at -12\xC2\xB0"}};
    if (c.moonShading) legend.push_back({MOON_SHADE, "Moon up in the dark (darker: fuller)"});
    const double plotTop =
        panelHeader(p, "Altitude of the comet at the four twilight moments", legend, left, width, cursor);
    p.plot = {left, plotTop, width, 185};
    dateAxis(p, data);

    double lo = -10, hi = 30;
    for (const auto& n : data.nights)
        for (const auto& a : {n.eveningNauticalAltDeg, n.eveningAstronomicalAltDeg,
                              n.morningAstronomicalAltDeg, n.morningNauticalAltDeg})
            if (a && std::isfinite(*a)) {
                lo = std::min(lo, *a);
                hi = std::max(hi, *a);
            }
    lo = std::max(-90.0, std::floor(lo / 10) * 10);
    hi = std::min(90.0, std::ceil(hi / 10) * 10);
    p.yLeft.scale = {lo, hi, p.plot.bottom(), p.plot.y};
    valueTicks(p.yLeft, verticalStep(p.yLeft.scale, 10), true, p.plot.x - 4, altitudeLabel);
    p.yLeft.title = textVertical("Altitude (degrees)", AXIS_TITLE_SIZE, p.plot.x - 36, p.plot.y + p.plot.h / 2);
    // Named in the free margin on the right, where no curve can hide them.
    const double mid = (ASCENT - DESCENT) * LINE_NAME_SIZE / 2;
    c.lineNames = {textAt("horizon", LINE_NAME_SIZE, false, p.plot.right() + 4, p.yLeft.scale.at(0) + mid),
                   textAt(degreesText(c.altitudeLineDeg, false), LINE_NAME_SIZE, false, p.plot.right() + 4,
                          p.yLeft.scale.at(c.altitudeLineDeg) + mid)};
    cursor = p.plot.bottom() + PANEL_FOOT;
}

void layoutBrightness(ChartLayout& c, const ChartData& data, double left, double width, double& cursor) {
    Panel& p = c.brightness;
    double magLo = std::numeric_limits<double>::infinity(), magHi = -magLo;
    for (const auto& n : data.nights)
        if (n.magnitude && std::isfinite(*n.magnitude)) {
            magLo = std::min(magLo, *n.magnitude);
            magHi = std::max(magHi, *n.magnitude);
        }
    c.hasMagnitudes = magLo <= magHi;
    std::vector<std::pair<int, std::string>> legend;
    if (c.hasMagnitudes)
        legend = {{MAGNITUDE, "predicted total magnitude (left axis, bright up)"},
                  {ELONGATION, "elongation from the Sun (right axis)"}};
    const double plotTop = panelHeader(p, "Brightness and distance from the Sun", legend, left, width, cursor);
    p.plot = {left, plotTop, width, 140};
    dateAxis(p, data);
    if (!c.hasMagnitudes) {
        const double mid = p.plot.y + p.plot.h / 2 + (ASCENT - DESCENT) * HEADING_SIZE / 2;
        c.brightnessMessage = textCentred("no magnitude parameters", HEADING_SIZE, false,
                                          p.plot.x + p.plot.w / 2, mid);
        cursor = p.plot.bottom() + PANEL_FOOT;
        return;
    }
    magLo = std::floor(magLo - 0.3);
    magHi = std::ceil(magHi + 0.3);
    if (magHi - magLo < 2) magHi = magLo + 2;
    // Bright (small) magnitudes at the top.
    p.yLeft.scale = {magLo, magHi, p.plot.y, p.plot.bottom()};
    valueTicks(p.yLeft, verticalStep(p.yLeft.scale, 0.5), true, p.plot.x - 4, magnitudeLabel);
    p.yLeft.title = textVertical("Magnitude", AXIS_TITLE_SIZE, p.plot.x - 36, p.plot.y + p.plot.h / 2);

    double eLo = 180, eHi = 0;
    for (const auto& n : data.nights)
        if (std::isfinite(n.elongationDeg)) {
            eLo = std::min(eLo, n.elongationDeg);
            eHi = std::max(eHi, n.elongationDeg);
        }
    if (eLo > eHi) eLo = 0, eHi = 180;
    eLo = std::max(0.0, std::floor((eLo - 5) / 10) * 10);
    eHi = std::min(180.0, std::ceil((eHi + 5) / 10) * 10);
    Axis right;
    right.scale = {eLo, eHi, p.plot.bottom(), p.plot.y};
    valueTicks(right, verticalStep(right.scale, 10), false, p.plot.right() + 4, elongationLabel);
    right.title = textVertical("Elongation (degrees)", AXIS_TITLE_SIZE, p.plot.right() + 36,
                               p.plot.y + p.plot.h / 2);
    p.yRight = std::move(right);
    cursor = p.plot.bottom() + PANEL_FOOT;
}

// Whether a box covers any part of the track's polyline (within `pad`).
bool coversTrack(const Box& b, const std::vector<double>& xs, const std::vector<double>& ys,
                 const std::vector<bool>& breakBefore, double pad) {
    const Box grown{b.x - pad, b.y - pad, b.w + 2 * pad, b.h + 2 * pad};
    const auto inside = [&](double x, double y) {
        return x >= grown.x && x <= grown.right() && y >= grown.y && y <= grown.bottom();
    };
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (inside(xs[i], ys[i])) return true;
        if (i == 0 || breakBefore[i]) continue;
        if (std::max(xs[i], xs[i - 1]) < grown.x || std::min(xs[i], xs[i - 1]) > grown.right() ||
            std::max(ys[i], ys[i - 1]) < grown.y || std::min(ys[i], ys[i - 1]) > grown.bottom())
            continue;
        // Sampled every point or so: boxes are several points across.
        const double len = std::hypot(xs[i] - xs[i - 1], ys[i] - ys[i - 1]);
        const int steps = int(std::min(1000.0, std::ceil(len)));
        for (int k = 1; k < steps; ++k) {
            const double f = double(k) / steps;
            if (inside(xs[i - 1] + f * (xs[i] - xs[i - 1]), ys[i - 1] + f * (ys[i] - ys[i - 1]))) return true;
        }
    }
    return false;
}

// Places a label near (px, py), inside `inside`, where it overlaps no placed
// label and covers no part of the track; nearer spots first. A label that
// finds no such spot is left out.
std::optional<TextItem> placeNear(const std::string& text, double size, bool bold, double px, double py,
                                  const Box& inside, const std::vector<Box>& taken,
                                  const std::vector<double>& xs, const std::vector<double>& ys,
                                  const std::vector<bool>& breakBefore,
                                  const std::vector<std::pair<double, double>>& rivals) {
    const double w = textWidth(text, size, bold);
    const auto distanceToBox = [](const Box& b, double x, double y) {
        return std::hypot(std::clamp(x, b.x, b.right()) - x, std::clamp(y, b.y, b.bottom()) - y);
    };
    for (double d : {8.0, 12.0, 18.0, 26.0}) {
        const double up = py - d, down = py + d + ASCENT * size;
        const double mid = py + (ASCENT - DESCENT) * size / 2;
        const std::pair<double, double> spots[] = {
            {px + d, up}, {px - d - w, down}, {px + d, down}, {px - d - w, up},
            {px + d + 1, mid}, {px - d - 1 - w, mid}, {px - w / 2, up - 2}, {px - w / 2, down + 2}};
        for (const auto& [x, baseline] : spots) {
            TextItem t = textAt(text, size, bold, x, baseline);
            if (!inside.contains(t.box)) continue;
            if (std::any_of(taken.begin(), taken.end(), [&](const Box& b) { return b.overlaps(t.box); })) continue;
            // Never nearer another labelled point than its own: a reader
            // would take it for that point's.
            const double own = distanceToBox(t.box, px, py);
            if (std::any_of(rivals.begin(), rivals.end(), [&](const auto& r) {
                    return (r.first != px || r.second != py) && distanceToBox(t.box, r.first, r.second) <= own;
                }))
                continue;
            if (!coversTrack(t.box, xs, ys, breakBefore, 1.0)) return t;
        }
    }
    return std::nullopt;
}

void layoutTrack(ChartLayout& c, const ChartData& data, double left, double width, double& cursor) {
    Panel& p = c.track;
    const double plotTop = panelHeader(p, "Track on the sky (dates along it, constellations in bold)", {},
                                       left, width, cursor);
    p.plot = {left, plotTop, width, std::max(120.0, c.content.bottom() - PANEL_FOOT - plotTop)};

    // Nights without a finite position (a failed day) leave a gap in the track.
    const std::size_t n = data.nights.size();
    const auto onTrack = [&](std::size_t i) {
        return std::isfinite(data.nights[i].raHours) && std::isfinite(data.nights[i].decDeg);
    };
    std::vector<std::size_t> shown;
    std::vector<double> ra;
    for (std::size_t i = 0; i < n; ++i)
        if (onTrack(i)) {
            shown.push_back(i);
            ra.push_back(std::fmod(std::fmod(data.nights[i].raHours, 24.0) + 24.0, 24.0));
        }
    std::vector<double> raU(n, std::numeric_limits<double>::quiet_NaN());
    const std::vector<double> unwrapped = unwrapHours(ra);
    for (std::size_t k = 0; k < shown.size(); ++k) raU[shown[k]] = unwrapped[k];
    double raLo = 0, raHi = 24;
    if (!unwrapped.empty()) {
        raLo = *std::min_element(unwrapped.begin(), unwrapped.end());
        raHi = *std::max_element(unwrapped.begin(), unwrapped.end());
    }
    c.trackBreakBefore.assign(n, false);
    for (std::size_t i = 0; i < n; ++i) c.trackBreakBefore[i] = i > 0 && (!onTrack(i) || !onTrack(i - 1));
    // A track round the whole sky is drawn on the full 24 hours, broken
    // where it passes 0h.
    const bool fullCircle = raHi - raLo > 24 - 1e-9;
    if (fullCircle) {
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const std::size_t i = shown[k];
            raU[i] = ra[k];
            if (k > 0 && shown[k - 1] == i - 1 && std::fabs(ra[k] - ra[k - 1]) > 12) c.trackBreakBefore[i] = true;
        }
        raLo = 0;
        raHi = 24;
    }
    double decLo = 90, decHi = -90;
    for (std::size_t i : shown) {
        decLo = std::min(decLo, std::clamp(data.nights[i].decDeg, -90.0, 90.0));
        decHi = std::max(decHi, std::clamp(data.nights[i].decDeg, -90.0, 90.0));
    }
    if (decLo > decHi) decLo = -90, decHi = 90;
    // One scale for both axes, in degrees of the sky, so the path keeps its
    // shape (right ascension shrunk by the cosine of the declination).
    const double decMid = (decLo + decHi) / 2;
    const double shrink = std::max(0.2, std::cos(decMid * DEG));
    const double spanX = std::max(2.0, (raHi - raLo) * 15 * shrink) * 1.16;
    const double spanY = std::max(2.0, decHi - decLo) * 1.16;
    const double perDeg = std::min(p.plot.w / spanX, p.plot.h / spanY);
    double halfRa = p.plot.w / perDeg / 2 / (15 * shrink);
    if (fullCircle) halfRa = 12.2;  // both 0h ends inside the frame
    else halfRa = std::min(halfRa, 12.0);
    const double raMid = (raLo + raHi) / 2;
    double halfDec = std::min(90.0, p.plot.h / perDeg / 2);
    double decC = std::clamp((decLo + decHi) / 2, -90 + halfDec, 90 - halfDec);
    // Right ascension grows to the left, as on the sky seen from below.
    p.x.scale = {raMid - halfRa, raMid + halfRa, p.plot.right(), p.plot.x};
    p.yLeft.scale = {decC - halfDec, decC + halfDec, p.plot.bottom(), p.plot.y};

    const double tickBaseline = p.plot.bottom() + 4 + ASCENT * TICK_SIZE;
    const double raPerPoint = (2 * halfRa) / p.plot.w;
    const double minStepHours = (textWidth("00h00m", TICK_SIZE) + LABEL_GAP) * raPerPoint;
    double raStep = 12;
    for (double s : {1 / 60.0, 2 / 60.0, 5 / 60.0, 10 / 60.0, 15 / 60.0, 20 / 60.0, 0.5, 1.0, 2.0, 3.0, 4.0, 6.0, 12.0})
        if (s >= minStepHours) {
            raStep = s;
            break;
        }
    for (double v : multiplesWithin(p.x.scale.lo, p.x.scale.hi, raStep)) {
        Tick t;
        t.value = v;
        t.pos = p.x.scale.at(v);
        t.label = textCentred(raLabel(v), TICK_SIZE, false, t.pos, tickBaseline);
        p.x.ticks.push_back(std::move(t));
    }
    p.x.title = textCentred("Right ascension (hours, increasing to the left), equinox " +
                                formatNumber(std::fabs(data.equinox - std::round(data.equinox)) < 1e-9 ? "%.0f" : "%.1f",
                                             data.equinox),
                            AXIS_TITLE_SIZE, false, p.plot.x + p.plot.w / 2, p.plot.bottom() + 28);
    valueTicks(p.yLeft, verticalStep(p.yLeft.scale, 1), true, p.plot.x - 4, declinationLabel);
    p.yLeft.title = textVertical("Declination (degrees)", AXIS_TITLE_SIZE, p.plot.x - 36, p.plot.y + p.plot.h / 2);

    c.trackX.clear();
    c.trackY.clear();
    for (std::size_t i = 0; i < n; ++i) {
        c.trackX.push_back(p.x.scale.at(raU[i]));
        c.trackY.push_back(p.yLeft.scale.at(data.nights[i].decDeg));
    }

    // A date every few nights, about ten along the whole track.
    std::size_t every = 1;
    for (std::size_t s : {1u, 2u, 3u, 5u, 7u, 10u, 14u, 15u, 30u, 61u, 91u, 183u, 365u, 730u, 1826u, 3652u, 7305u,
                          18262u, 36525u})
        if (n <= 10 * s) {
            every = s;
            break;
        }
    if (n > 10 * 36525u) every = n / 10;
    const Box inside{p.plot.x + 2, p.plot.y + 2, p.plot.w - 4, p.plot.h - 4};
    std::vector<Box> taken;
    // Every label tried costs a pass over the track; a few dozen say enough.
    std::size_t attempts = 0;
    // The points that get a date: each date's box must be nearer its own.
    std::vector<std::pair<double, double>> dated;
    for (std::size_t i = 0; i < n; i += every)
        if (onTrack(i)) dated.push_back({c.trackX[i], c.trackY[i]});
    auto add = [&](TrackLabelKind kind, std::size_t i, const std::string& text, double size, bool bold) {
        if (!onTrack(i) || ++attempts > 60) return;
        const std::vector<std::pair<double, double>> none;
        if (auto t = placeNear(text, size, bold, c.trackX[i], c.trackY[i], inside, taken, c.trackX, c.trackY,
                                c.trackBreakBefore, kind == TrackLabelKind::Date ? dated : none)) {
            taken.push_back(t->box);
            const double leaderX = std::clamp(c.trackX[i], t->box.x, t->box.right());
            const double leaderY = std::clamp(c.trackY[i], t->box.y, t->box.bottom());
            c.trackLabels.push_back({kind, i, c.trackX[i], c.trackY[i], std::move(*t), leaderX, leaderY});
        }
    };
    // Constellations first: there are few, and each belongs where the track enters it.
    std::string current;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& con = data.nights[i].constellation;
        if (!con || con->empty() || *con == current) continue;
        current = *con;
        add(TrackLabelKind::Constellation, i, *con, TRACK_CONSTELLATION_SIZE, true);
    }
    for (std::size_t i = 0; i < n; i += every)
        add(TrackLabelKind::Date, i, data.nights[i].isoDate, TRACK_DATE_SIZE, false);
}

// A value label at the foot of a vertical axis may meet the first or last
// date label; the date wins and the value keeps its tick without a label.
void clearCrowdedValueLabels(Panel& p) {
    auto clear = [&p](Axis& axis) {
        for (Tick& t : axis.ticks)
            for (const Tick& x : p.x.ticks)
                if (!t.label.text.empty() && t.label.box.overlaps(x.label.box)) t.label = {};
    };
    clear(p.yLeft);
    if (p.yRight) clear(*p.yRight);
}

}  // namespace

bool Box::overlaps(const Box& o) const {
    return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
}

bool Box::contains(const Box& in) const {
    return in.x >= x && in.y >= y && in.right() <= right() && in.bottom() <= bottom();
}

double textWidth(std::string_view text, double size, bool bold) { return widthOf(emOf(text, 0.0), size, bold); }

std::vector<double> unwrapHours(const std::vector<double>& raHours) {
    std::vector<double> out;
    out.reserve(raHours.size());
    double shift = 0;
    for (std::size_t i = 0; i < raHours.size(); ++i) {
        if (i > 0) {
            const double step = raHours[i] + shift - out.back();
            if (step > 12) shift -= 24;
            else if (step < -12) shift += 24;
        }
        out.push_back(raHours[i] + shift);
    }
    return out;
}

ChartLayout chartLayout(const ChartData& data) {
    ChartLayout c;
    c.pageWidth = PAGE_WIDTH;
    c.pageHeight = PAGE_HEIGHT;
    c.content = {MARGIN, MARGIN, PAGE_WIDTH - 2 * MARGIN, PAGE_HEIGHT - 2 * MARGIN};
    // A glyph's ink may start a hair left of its origin: one point of room.
    const double left = c.content.x + 1, width = c.content.w - 2;

    const std::string name = data.cometName.empty() ? "Comet" : data.cometName;
    c.title = textAt(fitted(name, TITLE_SIZE, true, width), TITLE_SIZE, true, left, MARGIN + ASCENT * TITLE_SIZE);
    const std::string site = "Site: " + (data.siteName.empty() ? std::string("unnamed") : data.siteName) + ", " +
                             formatNumber("%.2f", std::fabs(data.latitudeDeg)) + "\xC2\xB0 " +
                             (data.latitudeDeg < 0 ? "S" : "N") + ", " +
                             formatNumber("%.2f", std::fabs(data.longitudeEastDeg)) + "\xC2\xB0 " +
                             (data.longitudeEastDeg < 0 ? "W" : "E");
    std::string span;
    if (!data.nights.empty()) {
        span = data.nights.front().isoDate;
        if (data.nights.size() > 1)
            span += " to " + data.nights.back().isoDate + " (" + std::to_string(data.nights.size()) + " nights)";
        else span += " (1 night)";
    }
    const std::string zone = "Time zone: " + (data.zoneName.empty() ? std::string("UT") : data.zoneName) +
                             (span.empty() ? "" : "; " + span);
    std::vector<std::string> lines = {site, zone};
    if (!data.planeCrossings.empty()) {
        // "1997-01-02T18:49Z" as "1997-01-02 18:49".
        std::string crossings = "Orbital plane crossings (UT): ";
        for (std::size_t i = 0; i < data.planeCrossings.size(); ++i) {
            std::string text = data.planeCrossings[i];
            if (text.size() == 17) text = text.substr(0, 10) + " " + text.substr(11, 5);
            crossings += (i > 0 ? ", " : "") + text;
        }
        lines.push_back(crossings);
    }
    double baseline = c.title.y + 17;
    for (const std::string& line : lines) {
        c.subtitle.push_back(textAt(fitted(line, SUBTITLE_SIZE, false, width), SUBTITLE_SIZE, false, left, baseline));
        baseline += 12;
    }
    if (data.nights.empty()) return c;

    double cursor = baseline + 6;
    const double plotLeft = c.content.x + SIDE_ROOM, plotWidth = c.content.w - 2 * SIDE_ROOM;
    layoutVisibility(c, data, plotLeft, plotWidth, cursor);
    layoutBrightness(c, data, plotLeft, plotWidth, cursor);
    layoutTrack(c, data, plotLeft, plotWidth, cursor);
    for (Panel* p : {&c.visibility, &c.brightness, &c.track}) clearCrowdedValueLabels(*p);
    return c;
}

}  // namespace chart
