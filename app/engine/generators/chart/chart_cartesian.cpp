/*
 * Turns chart data into a flat list of shapes for bar, line and area charts. The build method
 * picks a rounded scale, measures the labels, shrinks the plot to make room for them and divides
 * the rest into one slot per category. Grid, labels and bodies are then appended in paint order,
 * all placed through the same value and slot mappings. Those mappings read the scale, plot and
 * slot, so these must be settled before the first shape is made.
 */
#include "engine/generators/chart/chart_bodies.h"
#include "engine/generators/chart/chart_format.h"
#include "engine/generators/chart/chart_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

ChartShape labelText(const QString& text, QPointF at, ChartAnchor anchor, double f, double maxWidth) {
    return {ChartTextShape{text, at, anchor, f, 500, maxWidth}, ChartInk::label, 0, 1};
}

// Holds references to the data and style, so it must not outlive them. One object serves one
// build: the plot is shrunk in place and the shape list is moved out at the end.
class Cartesian {
  public:
    Cartesian(ChartKind kind, const ChartData& data, const ChartStyleSpec& style, const ChartFrame& frame)
        : _kind(kind), _data(data), _style(style), _f(frame.fontSize), _unit(frame.unit), _plot(frame.plot),
          _horizontal(kind == ChartKind::barHorizontal) {}

    std::vector<ChartShape> build(QSizeF size) {
        // The negated comparisons also turn away NaN sizes. Past this line at least one value
        // exists, so lo and hi end up finite.
        if (_data.isEmpty() || !(_plot.width() > 0) || !(_plot.height() > 0)) return {};
        double lo = INFINITY, hi = -INFINITY;
        for (const ChartSeries& s : _data.series())
            for (const std::optional<double>& v : s.values)
                if (v) lo = std::min(lo, *v), hi = std::max(hi, *v);
        // The scale is widened to include 0, which keeps the baseline inside the plot. Values 3
        // and 17 give a step of 5, a scale of 0 to 20 and five ticks.
        _scale = niceScale(lo, hi);
        const std::vector<double> ticks = niceTicks(_scale);
        const double aw = _style.showAxis ? widest(ticks) : 0;
        double cw = 0;
        if (_style.showCategories)
            for (const std::string& label : _data.labels())
                cw = std::max(cw, measureChartText(QString::fromStdString(label), _style.fontFamily, _f));
        // Must come after measuring and before the slot is computed, because the slot divides what
        // the labels leave over.
        insetPlot(aw, cw);
        if (!(_plot.width() > 1) || !(_plot.height() > 1)) return {};
        // There is at least one label here: fitted series hold one entry per label, so data with a
        // value cannot have an empty label list.
        _slot = (_horizontal ? _plot.height() : _plot.width()) / double(_data.labels().size());
        gridAndAxis(ticks, aw);
        if (_style.showCategories) categories(cw);
        if (_kind == ChartKind::bar || _horizontal)
            bars();
        else
            lines();
        // Only anchor points are moved into the canvas, not whole text boxes.
        return clampChartText(std::move(_out), size);
    }

  private:
    double widest(const std::vector<double>& ticks) const {
        double w = 0;
        for (double t : ticks) w = std::max(w, measureChartText(formatChartValue(_style, t), _style.fontFamily, _f));
        return w;
    }

    // Reserves margins in multiples of the font size. For an upright chart with font size 10 and
    // ticks 24 wide, the left edge moves in by 29, the top by 14 for values and the bottom by 16
    // for categories.
    void insetPlot(double aw, double cw) {
        if (_horizontal) {
            // Long category names may take at most 30% of the width: with a plot 300 wide, font
            // size 10 and names 120 wide, the column is 90, not 125.
            _column = _style.showCategories ? std::min(0.3 * _plot.width(), 0.5 * _f + cw) : 0;
            _plot.setLeft(_plot.left() + _column);
            if (_style.showValues) _plot.setRight(_plot.right() - 3 * _f);
            if (_style.showAxis) _plot.setBottom(_plot.bottom() - 1.5 * _f);
        } else {
            if (_style.showAxis) _plot.setLeft(_plot.left() + 0.5 * _f + aw);
            if (_style.showValues) _plot.setTop(_plot.top() + 1.4 * _f);
            if (_style.showCategories) _plot.setBottom(_plot.bottom() - 1.6 * _f);
        }
    }

    // Maps a value to a pixel on the value axis. Upright charts count up from the bottom because y
    // grows downwards: on a scale of 0 to 20, a plot 200 high with its bottom at 250 puts 15 at y
    // 100.
    double along(double v) const {
        const double t = (v - _scale.min) / (_scale.max - _scale.min);
        return _horizontal ? _plot.left() + t * _plot.width() : _plot.bottom() - t * _plot.height();
    }
    double slotStart(size_t i) const { return (_horizontal ? _plot.top() : _plot.left()) + double(i) * _slot; }

    void gridAndAxis(const std::vector<double>& ticks, double aw) {
        for (double tick : ticks) {
            const double p = along(tick);
            if (_style.showGrid) {
                QPainterPath line;
                line.moveTo(_horizontal ? QPointF(p, _plot.top()) : QPointF(_plot.left(), p));
                line.lineTo(_horizontal ? QPointF(p, _plot.bottom()) : QPointF(_plot.right(), p));
                // Grid lines never get thinner than one pixel; the font size takes over only above
                // about 16.7.
                _out.push_back({ChartPathShape{line, true, std::max(1.0, 0.06 * _f), false, {}}, ChartInk::grid, 0, 1});
            }
            if (!_style.showAxis) continue;
            const QString text = formatChartValue(_style, tick);
            _out.push_back(_horizontal
                               ? labelText(text, QPointF(p, _plot.bottom() + 0.3 * _f), ChartAnchor::topCenter, _f, 400)
                               : labelText(text, QPointF(_plot.left() - 0.4 * _f, p), ChartAnchor::centerRight, _f,
                                           aw + 1));
        }
    }

    void categories(double cw) {
        // Space one label needs along the category axis: a line height when names are stacked, the
        // widest name plus a gap when they stand side by side.
        const double need = _horizontal ? 1.3 * _f : 0.6 * _f + cw;
        // Draws every k-th label so that neighbours do not collide. With a need of 60 and slots of
        // 25, k is 3, so labels 0, 3 and 6 are drawn, each up to 3 slots wide less a small gap.
        const size_t k = size_t(std::max(1.0, std::ceil(need / _slot)));
        for (size_t i = 0; i < _data.labels().size(); i += k) {
            const QString text = QString::fromStdString(_data.labels()[i]);
            const double s = slotStart(i) + _slot / 2;
            _out.push_back(_horizontal ? labelText(text, QPointF(_plot.left() - 0.4 * _f, s), ChartAnchor::centerRight,
                                                   _f, std::max(1.0, std::min(_column, cw + 1)))
                                       : labelText(text, QPointF(s, _plot.bottom() + 0.35 * _f), ChartAnchor::topCenter,
                                                   _f, std::max(1.0, double(k) * _slot - 0.3 * _f)));
        }
    }

    void bars() {
        const auto n = double(_data.series().size());
        const double group = (1 - _style.barGap) * _slot;
        // groupGap is the share of the group given to all its gaps together. A slot of 100 with
        // barGap 0.2 and groupGap 0.1 gives two series a group of 80, a gap of 8 and bars 36 wide.
        // A single series has no gap, which also avoids dividing by zero.
        const double gap = n >= 2 ? _style.groupGap * group / (n - 1) : 0;
        const double w = (group - (n - 1) * gap) / n;
        // When the gaps use up the whole group, neither bars nor their values are drawn.
        if (!(w > 0)) return;
        const double r0 = _style.cornerRadius * w / 2;
        const double textWidth = _horizontal ? 6 * _f : std::max(w, 4 * _f);
        const double baseline = along(0);
        for (size_t i = 0; i < _data.labels().size(); ++i) {
            for (size_t j = 0; j < _data.series().size(); ++j) {
                const std::optional<double> v = _data.series()[j].values[i];
                if (!v) continue;
                // Centres the group in its slot: in the example above the bars start 10 and 54
                // pixels into the slot.
                const double a = slotStart(i) + (_slot - group) / 2 + double(j) * (w + gap);
                const double b = a + w;
                const double p = along(*v);
                // These are pixels, not values: in an upright chart a positive bar has its value
                // end at lo and the baseline at hi.
                const double lo = std::min(p, baseline);
                const double hi = std::max(p, baseline);
                // The radius is limited to the bar's length, so a bar for 0 has no length and no
                // rounding.
                addBar(*v, a, b, lo, hi, std::min(r0, hi - lo), int(j));
                if (_style.showValues) addBarValue(*v, (a + b) / 2, lo, hi, textWidth);
            }
        }
    }

    // Takes a and b across the bar, lo and hi along it. The sign picks which two corners are
    // rounded and how far a gradient turns, so that it follows the bar's direction; 0 counts as
    // positive.
    void addBar(double v, double a, double b, double lo, double hi, double r, int series) {
        const QSizeF round(r, r);
        const QSizeF square(0, 0);
        const bool up = v >= 0;
        RRect rrect;
        double turn = 0;
        if (_horizontal) {
            const QRectF rect(QPointF(lo, a), QPointF(hi, b));
            rrect = up ? RRect::fromRectAndCorners(rect, square, round, round, square)
                       : RRect::fromRectAndCorners(rect, round, square, square, round);
            turn = up ? std::numbers::pi / 2 : -std::numbers::pi / 2;
        } else {
            const QRectF rect(QPointF(a, lo), QPointF(b, hi));
            rrect = up ? RRect::fromRectAndCorners(rect, round, round, square, square)
                       : RRect::fromRectAndCorners(rect, square, square, round, round);
            turn = up ? 0 : std::numbers::pi;
        }
        _out.push_back({ChartRRectShape{rrect, turn}, ChartInk::series, series, 1});
    }

    // Puts the text just beyond the bar's value end, on the side away from the baseline, so
    // negative values are labelled below or to the left.
    void addBarValue(double v, double middle, double lo, double hi, double width) {
        const QString text = formatChartValue(_style, v);
        if (_horizontal)
            _out.push_back(v >= 0 ? labelText(text, QPointF(hi + 0.3 * _f, middle), ChartAnchor::centerLeft, _f, width)
                                  : labelText(text, QPointF(lo - 0.3 * _f, middle), ChartAnchor::centerRight, _f, width));
        else
            _out.push_back(v >= 0 ? labelText(text, QPointF(middle, lo - 0.25 * _f), ChartAnchor::bottomCenter, _f, width)
                                  : labelText(text, QPointF(middle, hi + 0.25 * _f), ChartAnchor::topCenter, _f, width));
    }

    void lines() {
        const double lw = std::max(1.0, _unit * _style.lineWidth / 100);
        const double textWidth = std::max(_slot, 4 * _f);
        const double baseline = along(0);
        const auto& series = _data.series();
        for (size_t i = 0; i < series.size(); ++i) {
            // A missing value breaks the line instead of being bridged: 1, 2, null, null, 5
            // becomes the runs 1, 2 and 5. The second null opens no further run because the last
            // one is still empty.
            std::vector<std::vector<QPointF>> runs(1);
            for (size_t j = 0; j < series[i].values.size(); ++j) {
                if (const std::optional<double> v = series[i].values[j])
                    runs.back().emplace_back(slotStart(j) + _slot / 2, along(*v));
                else if (!runs.back().empty())
                    runs.emplace_back();
            }
            for (const std::vector<QPointF>& run : runs) {
                // A series that ends in null, or holds nothing else, leaves an empty run, and
                // curve needs at least one point.
                if (run.empty()) continue;
                addRun(run, int(i), lw, baseline);
            }
            if (_style.showValues) lineValues(i, lw, textWidth);
        }
    }

    void addRun(const std::vector<QPointF>& run, int series, double lw, double baseline) {
        const QPainterPath path = curve(run, _style.smooth);
        if (_kind == ChartKind::area && run.size() >= 2) {
            // The area closes along the zero line, not the plot's bottom, so negative stretches
            // fill upwards. It is a separate shape, so the closing edges are not stroked.
            QPainterPath fill = path;
            fill.lineTo(run.back().x(), baseline);
            fill.lineTo(run.front().x(), baseline);
            fill.closeSubpath();
            _out.push_back({ChartPathShape{fill}, ChartInk::series, series, _style.areaOpacity});
        }
        if (run.size() >= 2) _out.push_back({ChartPathShape{path, true, lw, true, {}}, ChartInk::series, series, 1});
        // A lone point has no line to show it, so it gets a dot even when markers are off.
        if (_style.markers || run.size() == 1)
            for (const QPointF& point : run) {
                QPainterPath dot;
                dot.addEllipse(point, 1.6 * lw, 1.6 * lw);
                _out.push_back({ChartPathShape{dot}, ChartInk::series, series, 1});
            }
    }

    void lineValues(size_t i, double lw, double textWidth) {
        const auto& series = _data.series();
        for (size_t j = 0; j < series[i].values.size(); ++j) {
            const std::optional<double> v = series[i].values[j];
            if (!v) continue;
            // A label goes under its point only when each other series present at that category is
            // strictly higher. With 3 and 8, the 3 is labelled below and the 8 above; equal values
            // both go above.
            bool others = false, allGreater = true;
            for (size_t o = 0; o < series.size(); ++o) {
                if (o == i || !series[o].values[j]) continue;
                others = true;
                allGreater = allGreater && *series[o].values[j] > *v;
            }
            const double y = along(*v);
            const double x = slotStart(j) + _slot / 2;
            const QString text = formatChartValue(_style, *v);
            // Also requires room above the plot's bottom edge: 19 pixels for a line width of 2 and
            // font size 10. Otherwise the label goes above after all.
            if (others && allGreater && y + 2 * lw + 1.5 * _f <= _plot.bottom())
                _out.push_back(labelText(text, QPointF(x, y + 2 * lw + 0.2 * _f), ChartAnchor::topCenter, _f, textWidth));
            else
                _out.push_back(labelText(text, QPointF(x, y - 2 * lw - 0.2 * _f), ChartAnchor::bottomCenter, _f, textWidth));
        }
    }

    // Draws a Catmull-Rom spline as cubic Béziers, passing through each point; the end points
    // stand in for their missing neighbours. For (0,0), (10,10), (20,0) the first segment's
    // controls are about (1.67,1.67) and (6.67,10). Fewer than three points give straight lines.
    static QPainterPath curve(const std::vector<QPointF>& points, bool smooth) {
        QPainterPath path;
        path.moveTo(points.front());
        if (!smooth || points.size() < 3) {
            for (size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
            return path;
        }
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const QPointF p0 = points[i == 0 ? 0 : i - 1];
            const QPointF p1 = points[i];
            const QPointF p2 = points[i + 1];
            const QPointF p3 = i + 2 < points.size() ? points[i + 2] : p2;
            path.cubicTo(p1 + (p2 - p0) / 6, p2 - (p3 - p1) / 6, p2);
        }
        return path;
    }

    ChartKind _kind;
    const ChartData& _data;
    const ChartStyleSpec& _style;
    double _f;
    double _unit;
    // Starts as the frame's plot; after insetPlot it is only the area for the bodies.
    QRectF _plot;
    bool _horizontal;
    NiceScale _scale;
    double _slot = 0;
    // Width kept for category names in horizontal charts; 0 otherwise.
    double _column = 0;
    std::vector<ChartShape> _out;
};

}  // namespace

std::vector<ChartShape> buildCartesian(ChartKind kind, const ChartData& data, const ChartStyleSpec& style,
                                       const ChartFrame& frame) {
    return Cartesian(kind, data, style, frame).build(frame.size);
}

}  // namespace vd
