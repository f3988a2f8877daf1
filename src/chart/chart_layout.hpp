// Where everything on a chart goes, worked out before anything is drawn:
// the page, the three panels, their axes and ticks, the title lines, the
// legends and the labels along the sky track, each with the box its text
// takes.  Nothing here draws; the same layout serves every output format
// and lets the placement be checked without looking at pixels.
#pragma once

#include "chart/chart_data.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chart {

// Page coordinates in points (1/72 inch), origin at the top left, y down.
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    bool overlaps(const Box& other) const;
    bool contains(const Box& inner) const;
};

enum class Align { LEFT, CENTRE, RIGHT };

struct TextItem {
    std::string text;
    double size = 0;  // font size, points
    bool bold = false;
    Align align = Align::LEFT;
    double x = 0, y = 0;  // the anchor on the baseline (for a rotated item: its centre)
    bool vertical = false;  // read bottom to top
    Box box;  // the room the text takes on the page, whatever its drawn width
};

// A linear map from values to one page coordinate; p0 is where lo goes.
struct Scale {
    double lo = 0, hi = 1;
    double p0 = 0, p1 = 1;
    double at(double value) const { return p0 + (value - lo) / (hi - lo) * (p1 - p0); }
};

struct Tick {
    double value = 0;
    double pos = 0;  // page coordinate along the axis
    TextItem label;  // empty text for a tick without a label
};

struct Axis {
    Scale scale;
    std::vector<Tick> ticks;
    TextItem title;
};

// One line of a legend: a short stroke of the series' style, then its text.
struct LegendEntry {
    int series = 0;  // which series of the panel it names
    Box swatch;
    TextItem text;
};

struct Panel {
    Box plot;                 // the framed plotting area; curves are clipped to it
    TextItem heading;
    std::vector<LegendEntry> legend;
    Axis x;                   // dates, or right ascension for the sky track
    Axis yLeft;
    std::optional<Axis> yRight;
    std::vector<Tick> minorX;  // unlabelled ticks (one per night where they fit)
};

enum class TrackLabelKind { Date, Constellation };

struct TrackLabel {
    TrackLabelKind kind = TrackLabelKind::Date;
    std::size_t night = 0;
    double pointX = 0, pointY = 0;  // the track point it names
    TextItem text;
    // A date's leader: a short line from its point to the nearest point of
    // its text's box, so that no reader takes the date for a neighbour's.
    double leaderX = 0, leaderY = 0;
};

// Series numbers of the panels, used by legends and drawing alike.
enum VisibilitySeries { EVENING_NAUTICAL, EVENING_ASTRONOMICAL, MORNING_ASTRONOMICAL,
                        MORNING_NAUTICAL, MOON_SHADE };
enum BrightnessSeries { MAGNITUDE, ELONGATION };

struct ChartLayout {
    double pageWidth = 0, pageHeight = 0;
    Box content;  // the page less its margins: nothing is drawn outside it
    TextItem title;
    std::vector<TextItem> subtitle;
    Panel visibility;
    bool moonShading = true;       // false when the nights are too many to shade one by one
    Panel brightness;              // with no axes when there are no magnitudes
    bool hasMagnitudes = false;
    TextItem brightnessMessage;    // "no magnitude parameters" in place of the curve
    Panel track;
    std::vector<double> trackX, trackY;  // page position of each night's RA/Dec
    std::vector<bool> trackBreakBefore;  // no line from the night before (a pass of 0h)
    std::vector<TrackLabel> trackLabels;
    double altitudeLineDeg = 10;   // the marked line above the horizon
    std::vector<TextItem> lineNames;  // "horizon" and "10°", beside the plot at their lines
};

ChartLayout chartLayout(const ChartData& data);

// Width in points of `text` at `size` for the chart's sans-serif face,
// never less than the face's real width (the widest glyph of each class is
// assumed), so that labels placed apart stay apart when drawn.
double textWidth(std::string_view text, double size, bool bold = false);

// The right ascensions of a track made continuous across 0h/24h: each value
// differs from the one before by less than 12 hours.
std::vector<double> unwrapHours(const std::vector<double>& raHours);

}  // namespace chart
