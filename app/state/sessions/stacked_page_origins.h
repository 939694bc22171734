// Where the pages of a document sit when they are shown one below the other: each centred on the
// widest page, 120 canvas units apart.
#pragma once

#include <QPointF>
#include <QSizeF>

#include <vector>

namespace vd {

constexpr double kStackedPageGap = 120;

std::vector<QPointF> stackedPageOrigins(const std::vector<QSizeF>& sizes);

}  // namespace vd
