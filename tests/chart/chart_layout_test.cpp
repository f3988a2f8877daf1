#include "chart/chart_layout.hpp"
#include "chart/chart_render.hpp"

#include "chart_nights.hpp"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using chart::Box;
using chart::ChartLayout;
using chart::TextItem;
using chart_test::NightsShape;
using chart_test::syntheticChart;
using chart_test::SHAPES;

// Every text of a layout, whatever part of the page it belongs to.
std::vector<const TextItem*> allTexts(const ChartLayout& c) {
    std::vector<const TextItem*> out{&c.title};
    for (const auto& t : c.subtitle) out.push_back(&t);
    for (const chart::Panel* p : {&c.visibility, &c.brightness, &c.track}) {
        out.push_back(&p->heading);
        for (const auto& e : p->legend) out.push_back(&e.text);
        for (const chart::Axis* a : {&p->x, &p->yLeft}) {
            out.push_back(&a->title);
            for (const auto& t : a->ticks) out.push_back(&t.label);
        }
        if (p->yRight) {
            out.push_back(&p->yRight->title);
            for (const auto& t : p->yRight->ticks) out.push_back(&t.label);
        }
    }
    if (!c.hasMagnitudes) out.push_back(&c.brightnessMessage);
    for (const auto& t : c.lineNames) out.push_back(&t);
    for (const auto& l : c.trackLabels) out.push_back(&l.text);
    std::erase_if(out, [](const TextItem* t) { return t->text.empty(); });
    return out;
}

TEST(ChartLayout, NoTextOverlapsAnotherOrLeavesThePageMargins) {
    for (const auto& [name, shape] : SHAPES) {
        SCOPED_TRACE(name);
        const ChartLayout c = chart::chartLayout(syntheticChart(shape));
        const auto texts = allTexts(c);
        ASSERT_GT(texts.size(), 20u);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_TRUE(c.content.contains(texts[i]->box)) << '"' << texts[i]->text << "\" leaves the margins";
            for (std::size_t k = i + 1; k < texts.size(); ++k)
                EXPECT_FALSE(texts[i]->box.overlaps(texts[k]->box))
                    << '"' << texts[i]->text << "\" overlaps \"" << texts[k]->text << '"';
        }
        for (const chart::Panel* p : {&c.visibility, &c.brightness, &c.track}) {
            EXPECT_TRUE(c.content.contains(p->plot));
            for (const auto& e : p->legend) EXPECT_FALSE(e.swatch.overlaps(p->plot));
        }
        EXPECT_FALSE(c.visibility.plot.overlaps(c.brightness.plot));
        EXPECT_FALSE(c.brightness.plot.overlaps(c.track.plot));
    }
}

TEST(ChartLayout, TitleNamesTheCometTheSiteAndTheZone) {
    const ChartLayout c = chart::chartLayout(syntheticChart({}));
    EXPECT_EQ(c.title.text, "C/2020 F3 (NEOWISE)");
    ASSERT_EQ(c.subtitle.size(), 2u);
    EXPECT_EQ(c.subtitle[0].text, "Site: Hilltop, 45.50\xC2\xB0 N, 73.57\xC2\xB0 W");
    EXPECT_EQ(c.subtitle[1].text, "Time zone: America/Toronto; 2020-07-10 to 2020-09-07 (60 nights)");
    EXPECT_LT(c.title.box.bottom(), c.visibility.heading.box.y);
}

TEST(ChartLayout, LongNamesAreCutToThePageWidth) {
    chart::ChartData data = syntheticChart({7});
    data.cometName = std::string(200, 'W');
    data.siteName = "Observatoire " + std::string(150, 'M') + "\xC3\xA9";
    const ChartLayout c = chart::chartLayout(data);
    EXPECT_TRUE(c.content.contains(c.title.box));
    EXPECT_TRUE(c.content.contains(c.subtitle[0].box));
    EXPECT_EQ(c.title.text.substr(c.title.text.size() - 3), "...");
}

std::vector<std::string> tickLabels(const chart::Axis& a) {
    std::vector<std::string> out;
    for (const auto& t : a.ticks) out.push_back(t.label.text);
    return out;
}

// Date ticks fall on whole steps of days or months; the expected steps come
// from the plot's width (431 points) and a date label's width (about 49).
TEST(ChartLayout, DateTicksStepWithTheSpan) {
    const struct {
        int nights;
        std::vector<std::string> labels;
    } cases[] = {
        {1, {"2020-07-10"}},
        {7, {"2020-07-10", "2020-07-11", "2020-07-12", "2020-07-13", "2020-07-14", "2020-07-15", "2020-07-16"}},
        {60, {"2020-07-10", "2020-07-20", "2020-07-30", "2020-08-09", "2020-08-19", "2020-08-29"}},
        {365, {"2020-09-01", "2020-11-01", "2021-01-01", "2021-03-01", "2021-05-01", "2021-07-01"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.nights);
        const ChartLayout c = chart::chartLayout(syntheticChart({tc.nights}));
        EXPECT_EQ(tickLabels(c.visibility.x), tc.labels);
        EXPECT_EQ(tickLabels(c.brightness.x), tc.labels);
        for (const auto& t : c.visibility.x.ticks) {
            EXPECT_GT(t.pos, c.visibility.plot.x);
            EXPECT_LT(t.pos, c.visibility.plot.right());
        }
    }
    // Ten years still get a handful of yearly ticks.
    const ChartLayout decade = chart::chartLayout(syntheticChart({3653}));
    EXPECT_GE(decade.visibility.x.ticks.size(), 3u);
    EXPECT_LE(decade.visibility.x.ticks.size(), 12u);
}

TEST(ChartLayout, AltitudeAxisShowsTheHorizonAndTheTenDegreeLine) {
    for (const auto& [name, shape] : SHAPES) {
        SCOPED_TRACE(name);
        const ChartLayout c = chart::chartLayout(syntheticChart(shape));
        const auto& y = c.visibility.yLeft.scale;
        EXPECT_LE(y.lo, -10);
        EXPECT_GE(y.hi, 30);
        EXPECT_GT(y.at(0), y.at(10));  // up the page
        EXPECT_GE(c.visibility.yLeft.ticks.size(), 3u);
        const auto labels = tickLabels(c.visibility.yLeft);
        EXPECT_NE(std::find(labels.begin(), labels.end(), "0\xC2\xB0"), labels.end());
        // The two lines are named at their own heights, outside the plot.
        ASSERT_EQ(c.lineNames.size(), 2u);
        EXPECT_EQ(c.lineNames[0].text, "horizon");
        EXPECT_EQ(c.lineNames[1].text, "10\xC2\xB0");
        for (const auto& [name, alt] : {std::pair{&c.lineNames[0], 0.0}, std::pair{&c.lineNames[1], 10.0}}) {
            EXPECT_FALSE(name->box.overlaps(c.visibility.plot));
            EXPECT_GT(y.at(alt), name->box.y);
            EXPECT_LT(y.at(alt), name->box.bottom());
        }
    }
}

TEST(ChartLayout, BrightMagnitudesAreHigherOnThePage) {
    const ChartLayout c = chart::chartLayout(syntheticChart({}));
    ASSERT_TRUE(c.hasMagnitudes);
    ASSERT_TRUE(c.brightness.yRight);
    const auto& mag = c.brightness.yLeft.scale;
    EXPECT_LT(mag.at(1.5), mag.at(7.5));
    EXPECT_LE(mag.lo, 1.5);
    EXPECT_GE(mag.hi, 7.5);
    const auto& elong = c.brightness.yRight->scale;
    EXPECT_GT(elong.at(30), elong.at(70));
    EXPECT_LE(elong.lo, 30);
    EXPECT_GE(elong.hi, 70);
}

TEST(ChartLayout, AMagnitudeScaleFromZeroReadsZeroNotMinusZero) {
    // NEOWISE near its best: magnitudes just under 1, the scale's top at 0.
    chart::ChartData data = syntheticChart({});
    for (auto& n : data.nights) *n.magnitude -= 0.6;
    const ChartLayout c = chart::chartLayout(data);
    ASSERT_DOUBLE_EQ(c.brightness.yLeft.scale.lo, 0);
    for (const auto& t : c.brightness.yLeft.ticks) EXPECT_NE(t.label.text, "-0");
    EXPECT_EQ(c.brightness.yLeft.ticks.front().label.text, "0");
}

TEST(ChartLayout, WithoutMagnitudesThePanelSaysSo) {
    const ChartLayout c = chart::chartLayout(syntheticChart({60, false}));
    EXPECT_FALSE(c.hasMagnitudes);
    EXPECT_EQ(c.brightnessMessage.text, "no magnitude parameters");
    EXPECT_TRUE(c.brightness.plot.contains(c.brightnessMessage.box));
    EXPECT_TRUE(c.brightness.yLeft.ticks.empty());
    EXPECT_FALSE(c.brightness.yRight);
    EXPECT_TRUE(c.brightness.legend.empty());
}

TEST(ChartLayout, UnwrapHoursKeepsATrackContinuousAcrossZeroHours) {
    EXPECT_EQ(chart::unwrapHours({23.8, 23.9, 0.1, 0.2}), (std::vector<double>{23.8, 23.9, 24.1, 24.2}));
    const auto back = chart::unwrapHours({0.2, 23.9, 23.5});
    ASSERT_EQ(back.size(), 3u);
    EXPECT_NEAR(back[1], -0.1, 1e-12);
    EXPECT_NEAR(back[2], -0.5, 1e-12);
    EXPECT_EQ(chart::unwrapHours({5, 11, 16.5}), (std::vector<double>{5, 11, 16.5}));
}

TEST(ChartLayout, SkyTrackRunsEastToTheLeftAndStaysInItsPlot) {
    for (const auto& [name, shape] : SHAPES) {
        SCOPED_TRACE(name);
        const chart::ChartData data = syntheticChart(shape);
        const ChartLayout c = chart::chartLayout(data);
        const Box& plot = c.track.plot;
        ASSERT_EQ(c.trackX.size(), data.nights.size());
        for (std::size_t i = 0; i < c.trackX.size(); ++i) {
            EXPECT_GT(c.trackX[i], plot.x);
            EXPECT_LT(c.trackX[i], plot.right());
            EXPECT_GT(c.trackY[i], plot.y);
            EXPECT_LT(c.trackY[i], plot.bottom());
            if (i > 0) {
                // RA grows every night: each point left of the one before,
                // with no jump back at 0h.
                EXPECT_LT(c.trackX[i], c.trackX[i - 1]);
                EXPECT_LT(c.trackX[i - 1] - c.trackX[i], 20);
            }
        }
        // North up.
        EXPECT_LT(c.track.yLeft.scale.at(40), c.track.yLeft.scale.at(10));
        for (const auto& l : c.trackLabels) EXPECT_TRUE(plot.contains(l.text.box)) << l.text.text;
    }
    const ChartLayout wrapped = chart::chartLayout(syntheticChart({365, true, 22.0, 0.01}));
    const auto labels = tickLabels(wrapped.track.x);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "0h"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "23h"), labels.end());
}

// A comet close to the Earth can sweep more than 24 hours of right
// ascension: the whole circle is shown, the line broken where it passes 0h.
TEST(ChartLayout, ATrackRoundTheWholeSkyIsBrokenAtZeroHours) {
    const chart::ChartData data = syntheticChart({365, true, 6.5, 0.12});  // 43.8 hours in all
    const ChartLayout c = chart::chartLayout(data);
    const Box& plot = c.track.plot;
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < c.trackX.size(); ++i) {
        EXPECT_GT(c.trackX[i], plot.x);
        EXPECT_LT(c.trackX[i], plot.right());
        if (c.trackBreakBefore[i]) {
            ++breaks;
            EXPECT_GT(data.nights[i - 1].raHours, 23.8);
            EXPECT_LT(data.nights[i].raHours, 0.2);
        }
    }
    EXPECT_EQ(breaks, 2u);  // 0h passed at 17.5 and at 41.5 hours
    const auto labels = tickLabels(c.track.x);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "0h"), 2);  // both ends of the circle
}

TEST(ChartLayout, TrackNamesEachConstellationAndDatesEveryFewNights) {
    const struct {
        int nights;
        std::size_t dates;
    } cases[] = {{1, 1}, {7, 7}, {60, 9}, {365, 6}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.nights);
        const chart::ChartData data = syntheticChart({tc.nights, true, 6.5, 2.0 / tc.nights});
        const ChartLayout c = chart::chartLayout(data);
        std::vector<std::string> constellations;
        std::size_t dates = 0;
        for (const auto& l : c.trackLabels) {
            if (l.kind == chart::TrackLabelKind::Constellation) constellations.push_back(l.text.text);
            else {
                ++dates;
                EXPECT_EQ(l.text.text, data.nights[l.night].isoDate);
            }
            // Near the point it names.
            const Box& b = l.text.box;
            EXPECT_LT(std::hypot(std::clamp(l.pointX, b.x, b.right()) - l.pointX,
                                 std::clamp(l.pointY, b.y, b.bottom()) - l.pointY),
                      30);
        }
        // Each date is tied to its own dot: its leader runs from that dot to
        // its box, and no other dated dot is nearer the box than its own.
        const auto distanceToBox = [](const Box& b, double x, double y) {
            return std::hypot(std::clamp(x, b.x, b.right()) - x, std::clamp(y, b.y, b.bottom()) - y);
        };
        for (const auto& l : c.trackLabels) {
            if (l.kind != chart::TrackLabelKind::Date) continue;
            const Box& b = l.text.box;
            EXPECT_EQ(l.pointX, c.trackX[l.night]);
            EXPECT_EQ(l.pointY, c.trackY[l.night]);
            EXPECT_EQ(distanceToBox(b, l.leaderX, l.leaderY), 0.0) << l.text.text;
            EXPECT_DOUBLE_EQ(std::hypot(l.leaderX - l.pointX, l.leaderY - l.pointY), distanceToBox(b, l.pointX, l.pointY));
            for (const auto& other : c.trackLabels) {
                if (other.kind != chart::TrackLabelKind::Date || other.night == l.night) continue;
                EXPECT_LT(distanceToBox(b, l.pointX, l.pointY), distanceToBox(b, other.pointX, other.pointY))
                    << l.text.text << " is nearer the dot of " << other.text.text;
            }
        }
        std::vector<std::string> expected;
        for (const auto& n : data.nights)
            if (expected.empty() || expected.back() != *n.constellation) expected.push_back(*n.constellation);
        EXPECT_EQ(constellations, expected);
        EXPECT_GE(dates, std::min<std::size_t>(tc.dates, data.nights.size()) - 1);
        EXPECT_LE(dates, 12u);
    }
}

// Label boxes come from estimated widths; the face really drawn must never
// be wider, or labels set apart could touch.
TEST(ChartLayout, EstimatedWidthsAreAtLeastTheDrawnWidths) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
    cairo_t* cr = cairo_create(surface);
    for (const auto& [name, shape] : SHAPES) {
        const ChartLayout c = chart::chartLayout(syntheticChart(shape));
        for (const TextItem* t : allTexts(c)) {
            chart::selectChartFont(cr, t->size, t->bold);
            cairo_text_extents_t ext;
            cairo_text_extents(cr, t->text.c_str(), &ext);
            const double estimate = chart::textWidth(t->text, t->size, t->bold);
            EXPECT_LE(ext.x_advance, estimate) << t->text;
            EXPECT_GT(ext.x_advance, 0.6 * estimate) << t->text;  // the face is there, not a stand-in
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace
