/*
 * Builds the round charts: pies, donuts, concentric bars, rings and gauges. `buildRadial` checks
 * the input, lets one `Radial` method append shapes to a shared list and takes that list at the
 * end. Angles are radians that grow clockwise on screen, converted to Qt's counterclockwise
 * degrees in `arc`. Bars, rings and gauges share `chartArcBand` for their rounded bands, while
 * pies use `slice`.
 */
#include "engine/generators/chart/chart_bodies.h"
#include "engine/generators/chart/chart_format.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

constexpr double kPi = std::numbers::pi;

QPointF dir(double angle) { return {std::cos(angle), std::sin(angle)}; }

QRectF circleRect(QPointF centre, double r) { return {centre.x() - r, centre.y() - r, 2 * r, 2 * r}; }

// Screen angles turn clockwise; the path's arcs turn the other way in degrees.
void arc(QPainterPath& path, QPointF centre, double r, double start, double sweep) {
    path.arcTo(circleRect(centre, r), -start * 180 / kPi, -sweep * 180 / kPi);
}

double angleOf(QPointF from, QPointF to) { return std::atan2(to.y() - from.y(), to.x() - from.x()); }

// Draws a rounded corner as an arc around `k`. The points `x` and `y` supply only directions; the
// radius is `r`.
void corner(QPainterPath& path, QPointF k, double r, QPointF x, QPointF y) {
    const double a0 = angleOf(k, x);
    // Brought into the range above -pi up to pi so that the arc goes the short way round: from 170
    // to -170 degrees the raw difference is -340, which becomes 20.
    double sweep = angleOf(k, y) - a0;
    while (sweep <= -kPi) sweep += 2 * kPi;
    while (sweep > kPi) sweep -= 2 * kPi;
    arc(path, k, r, a0, sweep);
}

// Angle 0 points right in these coordinates, so taking off 90 degrees makes a style angle of 0
// start at the top.
double startOf(const ChartStyleSpec& style) { return (style.startAngle - 90) * kPi / 180; }

ChartShape text(const QString& t, QPointF at, ChartAnchor anchor, double size, int weight, double maxWidth,
                ChartInk ink = ChartInk::label, int series = 0) {
    return {ChartTextShape{t, at, anchor, size, weight, maxWidth}, ink, series, 1};
}

ChartShape trackCircle(QPointF centre, double radius, double width) {
    QPainterPath circle;
    circle.addEllipse(centre, radius, radius);
    return {ChartPathShape{circle, true, width, false, {}}, ChartInk::track, 0, 1};
}

// Keeps references to the data and style, so both must outlive it. Centre and radius describe the
// largest circle that fits the plot; `gauge` works out its own pair.
class Radial {
  public:
    Radial(const ChartData& data, const ChartStyleSpec& style, const ChartFrame& frame)
        : _data(data), _style(style), _f(frame.fontSize), _plot(frame.plot), _c(frame.plot.center()),
          _r(std::min(frame.plot.width(), frame.plot.height()) / 2) {}

    // Needs at least one series, which `buildRadial` ensures. Missing, zero and negative values
    // weigh nothing, and without a positive sum nothing is drawn.
    void pie(bool donut) {
        const std::vector<std::optional<double>>& values = _data.series().front().values;
        double sum = 0;
        for (const auto& v : values) sum += v && *v > 0 ? *v : 0;
        if (!(sum > 0)) return;
        // Thickness is the ring's share of the radius: 0.3 leaves a hole of 0.7 times the radius.
        const double c = donut ? (1 - std::clamp(_style.thickness, 0.05, 0.95)) * _r : 0;
        // A band under 1.6 f is too narrow to hold a label, so its labels move into the hole and
        // use the plain label ink.
        const bool thin = _r - c < 1.6 * _f;
        double angle = startOf(_style);
        for (size_t i = 0; i < values.size(); ++i) {
            const double weight = values[i] && *values[i] > 0 ? *values[i] : 0;
            // Values 1 and 3 sum to 4 and sweep 90 and 270 degrees.
            const double sweep = weight / sum * 2 * kPi;
            // Skipped values still use up their index, so colours stay matched to the legend
            // entries.
            if (!(sweep > 0)) continue;
            _out.push_back({ChartPathShape{slice(angle, sweep, c, donut)}, ChartInk::series, int(i), 1});
            // Slices of 0.25 radians or less, about 4% of the total, are too slim for a label. A
            // positive sweep also proves that the optional read below holds a value.
            if (_style.showValues && sweep > 0.25) {
                const double distance = !donut ? 0.62 * _r : thin ? c - 1.2 * _f : (c + _r) / 2;
                _out.push_back(text(formatChartValue(_style, *values[i]), _c + dir(angle + sweep / 2) * distance,
                                    ChartAnchor::center, _f, 600, _r, donut && thin ? ChartInk::label : ChartInk::onSeries,
                                    int(i)));
            }
            angle += sweep;
        }
    }

    void radialBar() {
        // A copy, because it may be cut to eight bands, the same limit the legend uses.
        std::vector<std::optional<double>> values = _data.series().front().values;
        if (values.size() > 8) values.resize(8);
        if (std::none_of(values.begin(), values.end(), [](const auto& v) { return v.has_value(); })) return;
        const auto n = double(values.size());
        const double t = std::clamp(_style.thickness, 0.1, 1.0);
        // All bands together take between 19% and 100% of the radius. With a radius of 100,
        // thickness 0.5 and 4 values, the pitch is 100 * 0.55 / 4 = 13.75 and the band 9.9, the
        // rest being the gap to the next one.
        const double pitch = _r * (0.9 * t + 0.1) / n;
        const double band = 0.72 * pitch;
        for (size_t i = 0; i < values.size(); ++i) {
            const double ri = _r - double(i) * pitch - pitch / 2;
            if (!(ri > band / 2)) break;
            // The track is drawn even for a missing value, so the band keeps its place.
            _out.push_back(trackCircle(_c, ri, band));
            if (values[i] && *values[i] > 0) {
                const double q = std::clamp(*values[i] / _data.effectiveMax(), 0.0, 1.0);
                // The factor 0.999 keeps a full bar below the closed-ring case of `chartArcBand`,
                // so it still shows its two ends. `ring` leaves it out and closes at 100%.
                _out.push_back({ChartPathShape{chartArcBand(_c, _style.cornerRadius, ri, startOf(_style),
                                                            q * 2 * kPi * 0.999, band)},
                                ChartInk::series, int(i), 1});
            }
        }
    }

    void ring() {
        const std::optional<double> v = _data.firstValue();
        if (!v) return;
        const double thickness = std::clamp(_style.thickness, 0.04, 0.6) * _r;
        const double middle = _r - thickness / 2;
        _out.push_back(trackCircle(_c, middle, thickness));
        const double q = std::clamp(*v / _data.effectiveMax(), 0.0, 1.0);
        if (q > 0)
            _out.push_back({ChartPathShape{chartArcBand(_c, _style.cornerRadius, middle, startOf(_style), q * 2 * kPi,
                                                        thickness)},
                            ChartInk::series, 0, 1});
        bigNumber(_c, _r - thickness, *v);
    }

    void gauge() {
        const std::optional<double> v = _data.firstValue();
        if (!v) return;
        // The half circle needs r above its centre and 0.25 r below it. A 400 by 300 plot gives
        // min(200, 240) = 200; that uses 250 of the height, and the spare 50 is split evenly,
        // putting the centre 225 below the top.
        const double r = std::min(_plot.width() / 2, _plot.height() / 1.25);
        const QPointF centre(_plot.center().x(), _plot.top() + (_plot.height() - 1.25 * r) / 2 + r);
        const double thickness = std::clamp(_style.thickness, 0.04, 0.6) * r;
        const double m = r - thickness / 2;
        // Starting at pi, the left end, and sweeping pi runs clockwise over the top to the right
        // end.
        _out.push_back({ChartPathShape{chartArcBand(centre, _style.cornerRadius, m, kPi, kPi, thickness)},
                        ChartInk::track, 0, 1});
        const double q = std::clamp(*v / _data.effectiveMax(), 0.0, 1.0);
        if (q > 0)
            _out.push_back({ChartPathShape{chartArcBand(centre, _style.cornerRadius, m, kPi, q * kPi, thickness)},
                            ChartInk::series, 0, 1});
        if (_style.showAxis) {
            _out.push_back(text(formatChartValue(_style, 0), centre + QPointF(-m, 0.4 * _f), ChartAnchor::topCenter, _f,
                                500, 400));
            _out.push_back(text(formatChartValue(_style, _data.effectiveMax()), centre + QPointF(m, 0.4 * _f),
                                ChartAnchor::topCenter, _f, 500, 400));
        }
        bigNumber(centre - QPointF(0, 0.25 * m), r - thickness, *v);
    }

    std::vector<ChartShape> take() { return std::move(_out); }

  private:
    QPainterPath slice(double angle, double sweep, double inner, bool donut) const {
        QPainterPath path;
        // A full turn is drawn as whole ellipses, because an arc would leave a seam where its ends
        // meet. The odd-even rule turns the inner ellipse into a hole.
        if (sweep >= 2 * kPi - 0.000000001) {
            path.setFillRule(Qt::OddEvenFill);
            path.addEllipse(_c, _r, _r);
            if (donut) path.addEllipse(_c, inner, inner);
        } else if (!donut) {
            path.moveTo(_c);
            arc(path, _c, _r, angle, sweep);
            path.closeSubpath();
        } else {
            path.moveTo(_c + dir(angle) * _r);
            arc(path, _c, _r, angle, sweep);
            // Runs backwards along the inner edge; `arcTo` adds the straight line from the outer
            // arc's end.
            arc(path, _c, inner, angle + sweep, -sweep);
            path.closeSubpath();
        }
        return path;
    }

    // `r` is the free radius inside the band, and both text sizes and widths follow from it. The
    // value and the category are switched on independently.
    void bigNumber(QPointF at, double r, double v) {
        if (!(r > 0)) return;
        if (_style.showValues)
            _out.push_back(text(formatChartValue(_style, v), at, ChartAnchor::center,
                                std::max(_f, 0.45 * r * _style.textScale), 700, 1.8 * r));
        if (_style.showCategories && !_data.labels().empty())
            _out.push_back(text(QString::fromStdString(_data.labels().front()), at + QPointF(0, 0.42 * r),
                                ChartAnchor::topCenter, _f, 500, 1.6 * r));
    }

    const ChartData& _data;
    const ChartStyleSpec& _style;
    double _f;
    QRectF _plot;
    QPointF _c;
    double _r;
    std::vector<ChartShape> _out;
};

}  // namespace

// Outlines a band centred on `radius`, with its ends rounded by a share of half the thickness. It
// expects a sweep that is not negative.
QPainterPath chartArcBand(QPointF centre, double roundness, double radius, double start, double sweep,
                          double thickness) {
    const double ri = std::max(0.0, radius - thickness / 2);
    const double ro = radius + thickness / 2;
    const double u = start + sweep;
    QPainterPath path;
    if (sweep >= 2 * kPi - 0.000001) {
        path.setFillRule(Qt::OddEvenFill);
        path.addEllipse(centre, ro, ro);
        path.addEllipse(centre, ri, ri);
        return path;
    }
    // A corner circle must fit within half the sweep, both inside the outer arc and outside the
    // inner one. For radii 100 and 80, a 6 degree sweep gives s = 0.052 and limits of 4.97 and
    // 4.42, so a wanted radius of 10 shrinks to 4.42. From a half turn on s is 1, and the inner
    // limit is skipped because it would divide by zero.
    const double s = std::sin(std::min(sweep, kPi) / 2);
    double r = std::clamp(roundness, 0.0, 1.0) * thickness / 2;
    r = std::min(r, ro * s / (s + 1));
    if (s < 1) r = std::min(r, ri * s / (1 - s));
    // With no usable radius the corners are square, which also covers a sweep of zero.
    if (r < 0.000001) {
        path.moveTo(centre + dir(start) * ri);
        arc(path, centre, ro, start, sweep);
        arc(path, centre, ri, u, -sweep);
        path.closeSubpath();
        return path;
    }
    // `alpha` and `beta` are how far the corner centres turn in from the end edges so that the
    // circles just touch them; `dOut` and `dIn` are the distances of those touching points from
    // the centre. At full roundness ro - r equals ri + r, both distances agree, and each end
    // becomes a half circle.
    const double alpha = std::asin(r / (ro - r));
    const double beta = std::asin(r / (ri + r));
    const double dOut = std::sqrt((ro - r) * (ro - r) - r * r);
    const double dIn = std::sqrt((ri + r) * (ri + r) - r * r);
    // The order traces one closed outline: outer corner, outer arc, outer corner, down the end
    // edge, then the inner side in reverse. Closing the path draws the start edge.
    path.moveTo(centre + dir(start) * dOut);
    corner(path, centre + dir(start + alpha) * (ro - r), r, centre + dir(start) * dOut, centre + dir(start + alpha) * ro);
    arc(path, centre, ro, start + alpha, sweep - 2 * alpha);
    corner(path, centre + dir(u - alpha) * (ro - r), r, centre + dir(u - alpha) * ro, centre + dir(u) * dOut);
    path.lineTo(centre + dir(u) * dIn);
    corner(path, centre + dir(u - beta) * (ri + r), r, centre + dir(u) * dIn, centre + dir(u - beta) * ri);
    arc(path, centre, ri, u - beta, -(sweep - 2 * beta));
    corner(path, centre + dir(start + beta) * (ri + r), r, centre + dir(start + beta) * ri, centre + dir(start) * dIn);
    path.closeSubpath();
    return path;
}

std::vector<ChartShape> buildRadial(ChartKind kind, const ChartData& data, const ChartStyleSpec& style,
                                    const ChartFrame& frame) {
    // The check for an empty series list matters because `pie` and `radialBar` read the first
    // series directly.
    if (!(frame.plot.width() > 0) || !(frame.plot.height() > 0) || data.series().empty()) return {};
    Radial radial(data, style, frame);
    switch (kind) {
        case ChartKind::pie:
        case ChartKind::donut: radial.pie(kind == ChartKind::donut); break;
        case ChartKind::radialBar: radial.radialBar(); break;
        case ChartKind::progressRing: radial.ring(); break;
        case ChartKind::gauge: radial.gauge(); break;
        default: break;
    }
    return clampChartText(radial.take(), frame.size);
}

}  // namespace vd
