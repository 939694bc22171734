/*
 * Splits the canvas into a margin, a legend and the plot. Entry widths are measured at the base
 * font size, then a right-hand column or centred rows place the items, append their shapes to the
 * frame and return the box that remains. Distances in the legend are multiples of the font size
 * `f`, so it scales as a whole.
 */
#include "engine/generators/chart/chart_layout.h"

#include "engine/generators/chart/chart_text.h"

#include <algorithm>

namespace vd {
namespace {

constexpr int kMaxLegendRows = 3;

// `at` is the left end of the item's vertical centre line. The text starts 1.2 f further right,
// after a 0.8 f swatch and a 0.4 f gap; the measured widths include the same 1.2 f.
void addLegendItem(std::vector<ChartShape>& out, int index, const QString& text, QPointF at, double f,
                   double maxWidth) {
    const QRectF swatch(at.x(), at.y() - 0.4 * f, 0.8 * f, 0.8 * f);
    out.push_back({ChartRRectShape{RRect::fromRectXY(swatch, 0.2 * f, 0.2 * f), 0}, ChartInk::series, index, 1});
    out.push_back({ChartTextShape{text, QPointF(at.x() + 1.2 * f, at.y()), ChartAnchor::centerLeft, f, 500, maxWidth},
                   ChartInk::label, 0, 1});
}

QRectF rightLegend(const std::vector<double>& widths, const std::vector<QString>& entries, const QRectF& box,
                   double f, std::vector<ChartShape>& out) {
    // The column is as wide as its widest entry but takes at most 35% of the box: in a box 400
    // wide, an entry of 180 gets 140, and its text is limited to 140 - 1.2 f.
    const double g = std::min(0.35 * box.width(), *std::max_element(widths.begin(), widths.end()));
    const double top = box.center().y() - double(entries.size()) * 1.6 * f / 2;
    for (size_t i = 0; i < entries.size(); ++i)
        addLegendItem(out, int(i), entries[i], QPointF(box.right() - g, top + (double(i) + 0.5) * 1.6 * f), f,
                      g - 1.2 * f);
    QRectF plot = box;
    plot.setRight(box.right() - g - 1.1 * f);
    return plot;
}

QRectF rowLegend(const std::vector<double>& widths, const std::vector<QString>& entries, const QRectF& box, double f,
                 bool top, std::vector<ChartShape>& out) {
    std::vector<std::vector<size_t>> rows;
    double rowWidth = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        // With f = 10, a box 300 wide and three entries of 120, the second fits (120 + 11 + 120 =
        // 251) and the third does not (382), so it opens a new row. An entry wider than the box
        // gets a row to itself.
        const bool fits = !rows.empty() && !rows.back().empty() && rowWidth + 1.1 * f + widths[i] <= box.width();
        if (rows.empty() || (!fits && !rows.back().empty())) {
            // An entry that would need a fourth row ends the loop, so it and the ones after it are
            // left out of the legend.
            if (int(rows.size()) == kMaxLegendRows) break;
            rows.emplace_back();
            rowWidth = 0;
        }
        rowWidth += (rows.back().empty() ? 0 : 1.1 * f) + widths[i];
        rows.back().push_back(i);
    }
    const double blockHeight = double(rows.size()) * 1.6 * f;
    const double blockTop = top ? box.top() : box.bottom() - blockHeight;
    const double maxText = std::max(1.0, box.width() - 1.2 * f);
    for (size_t j = 0; j < rows.size(); ++j) {
        double width = 0;
        for (size_t k = 0; k < rows[j].size(); ++k) width += widths[rows[j][k]] + (k > 0 ? 1.1 * f : 0);
        // A lone entry wider than the box counts as the box's width, which keeps `x` from starting
        // left of the box.
        width = std::min(width, box.width());
        double x = box.left() + (box.width() - width) / 2;
        const double y = blockTop + double(j) * 1.6 * f + 0.8 * f;
        for (size_t i : rows[j]) {
            addLegendItem(out, int(i), entries[i], QPointF(x, y), f, maxText);
            x += widths[i] + 1.1 * f;
        }
    }
    QRectF plot = box;
    if (top)
        plot.setTop(box.top() + blockHeight + 0.6 * f);
    else
        plot.setBottom(box.bottom() - blockHeight - 0.6 * f);
    return plot;
}

}  // namespace

std::vector<QString> chartLegendEntries(ChartKind kind, const ChartData& data) {
    std::vector<QString> entries;
    switch (kind) {
        case ChartKind::bar:
        case ChartKind::barHorizontal:
        case ChartKind::line:
        case ChartKind::area:
            // A single series needs no key to tell it apart.
            if (data.series().size() >= 2)
                for (const ChartSeries& s : data.series()) entries.push_back(QString::fromStdString(s.name));
            break;
        case ChartKind::pie:
        case ChartKind::donut:
        case ChartKind::radialBar: {
            const size_t limit = kind == ChartKind::radialBar ? 8 : data.labels().size();
            for (size_t i = 0; i < data.labels().size() && i < limit; ++i)
                entries.push_back(QString::fromStdString(data.labels()[i]));
            break;
        }
        default: break;
    }
    return entries;
}

ChartFrame layoutChartFrame(const std::vector<QString>& entries, QSizeF size, const ChartStyleSpec& style) {
    ChartFrame frame;
    frame.size = size;
    const double s = std::min(size.width(), size.height());
    frame.unit = s;
    // A shorter side of 500 at text scale 1 gives 21 pixels; one of 100 would give 4.2 and is
    // raised to 8.
    const double f = std::max(8.0, 0.042 * s * style.textScale);
    frame.fontSize = f;
    const double margin = 0.04 * s;
    const QRectF box = QRectF(QPointF(0, 0), size).adjusted(margin, margin, -margin, -margin);
    if (style.legend == ChartLegend::off || entries.empty()) {
        frame.plot = box;
    } else {
        std::vector<double> widths;
        for (const QString& entry : entries) widths.push_back(1.2 * f + measureChartText(entry, style.fontFamily, f));
        frame.plot = style.legend == ChartLegend::right
                         ? rightLegend(widths, entries, box, f, frame.legendShapes)
                         : rowLegend(widths, entries, box, f, style.legend == ChartLegend::top, frame.legendShapes);
    }
    // Legend and margin can use up the box. The zero rectangle is what the body builders test for
    // before they draw.
    if (!(frame.plot.width() > 0) || !(frame.plot.height() > 0)) frame.plot = QRectF();
    return frame;
}

}  // namespace vd
