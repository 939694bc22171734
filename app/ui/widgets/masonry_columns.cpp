/*
 * Deals tiles into columns by height and places them as child widgets. distributeIntoColumns
 * decides who goes where from the aspects alone; layOut turns that into pixels, either to move the
 * tiles or only to measure, so the height reported for a width comes from the same steps as the
 * real layout.
 */
#include "ui/widgets/masonry_columns.h"

namespace vd {

std::vector<std::vector<std::size_t>> distributeIntoColumns(const std::vector<double>& aspects, int columnCount) {
    const std::size_t n = std::size_t(std::max(1, columnCount));
    std::vector<std::vector<std::size_t>> columns(n);
    std::vector<double> heights(n, 0.0);
    for (std::size_t i = 0; i < aspects.size(); ++i) {
        const std::size_t shortest = std::size_t(std::min_element(heights.begin(), heights.end()) - heights.begin());
        columns[shortest].push_back(i);
        // Height is width over aspect, in column widths and without the spacing. Aspects 2, 1, 1
        // in two columns give heights 0.5 and 1, so the third item joins the first column.
        heights[shortest] += aspects[i] > 0 ? 1.0 / aspects[i] : 1.0;
    }
    return columns;
}

void MasonryColumns::setTiles(std::vector<std::pair<QWidget*, double>> tiles, int columnCount, double spacing) {
    // The old tiles are deleted first, so the new list must not hold any of them.
    for (auto& [tile, aspect] : _tiles) delete tile;
    _tiles = std::move(tiles);
    _columnCount = std::max(1, columnCount);
    _spacing = spacing;
    for (auto& [tile, aspect] : _tiles) {
        tile->setParent(this);
        // setParent hides a widget, so each tile has to be shown again.
        tile->show();
    }
    layOut(width(), true);
    updateGeometry();
}

int MasonryColumns::heightForWidth(int width) const {
    return layOut(width, false);
}

void MasonryColumns::resizeEvent(QResizeEvent*) {
    layOut(width(), true);
}

int MasonryColumns::layOut(int width, bool apply) const {
    std::vector<double> aspects;
    for (const auto& [tile, aspect] : _tiles) aspects.push_back(aspect);
    const auto columns = distributeIntoColumns(aspects, _columnCount);
    // A width of 500 with two columns and a spacing of 8 gives 246 each. The lower bound keeps a
    // very narrow widget from producing negative widths.
    const double columnWidth =
        std::max(0.0, (double(width) - _spacing * double(columns.size() - 1)) / double(columns.size()));
    double tallest = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        double y = 0;
        const double x = double(c) * (columnWidth + _spacing);
        for (std::size_t i : columns[c]) {
            // The same square fallback as in the distribution, which also avoids dividing by zero.
            const double aspect = aspects[i] > 0 ? aspects[i] : 1.0;
            const double h = columnWidth / aspect;
            if (apply)
                _tiles[i].first->setGeometry(int(std::round(x)), int(std::round(y)), int(std::round(columnWidth)),
                                             int(std::round(h)));
            y += h + _spacing;
        }
        tallest = std::max(tallest, y);
    }
    return int(std::ceil(tallest));
}

}  // namespace vd
