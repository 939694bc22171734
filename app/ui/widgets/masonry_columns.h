// Items of varying aspect ratio laid into equal-width columns, each going to the shortest one.
#pragma once

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace vd {

// 2 for widths up to 659 (or none), one more per 220 px, at most 6.
inline int masonryColumnCount(double width) {
    if (!(width > 0)) return 2;
    return int(std::clamp(std::floor(width / 220.0), 2.0, 6.0));
}

// Indices of the items per column. Heights count in column widths; an aspect that is not above 0
// counts as a square; ties go to the leftmost column.
std::vector<std::vector<std::size_t>> distributeIntoColumns(const std::vector<double>& aspects, int columnCount);

template <typename T>
std::vector<std::vector<T>> distributeIntoColumns(const std::vector<T>& items, int columnCount,
                                                  const std::function<double(const T&)>& aspectRatioOf) {
    std::vector<double> aspects;
    aspects.reserve(items.size());
    for (const T& item : items) aspects.push_back(aspectRatioOf(item));
    std::vector<std::vector<T>> columns;
    for (const auto& indices : distributeIntoColumns(aspects, columnCount)) {
        auto& column = columns.emplace_back();
        for (std::size_t i : indices) column.push_back(items[i]);
    }
    return columns;
}

// Lays its tiles out in columns; the caller puts it in a scroll area. Tiles are children of the
// widget, each with the aspect given for it.
class MasonryColumns : public QWidget {
    Q_OBJECT
  public:
    explicit MasonryColumns(QWidget* parent = nullptr) : QWidget(parent) {}
    // Replaces the tiles (taking them over).
    void setTiles(std::vector<std::pair<QWidget*, double>> tiles, int columnCount, double spacing = 8);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    int layOut(int width, bool apply) const;

    std::vector<std::pair<QWidget*, double>> _tiles;
    int _columnCount = 2;
    double _spacing = 8;
};

}  // namespace vd
