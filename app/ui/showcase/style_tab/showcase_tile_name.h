// The name line under a tile of the Style tab's picture grids: 11 px on one line, at one size that
// every tile of the grid shares, a pixel smaller for all when a name does not fit, down to 10 px;
// a name longer still takes 9 px alone, and is cut only below that (the tile then shows the whole
// name in its tooltip).
#pragma once

#include "ui/widgets/fitted_text.h"

#include <QFont>
#include <QStringList>

namespace vd {

inline constexpr TextFit kShowcaseTileNameFit{.maxLines = 1, .smallestPixelSize = 9};
inline constexpr TextFit kShowcaseTileSharedNameFit{.maxLines = 1, .smallestPixelSize = 10};

inline QFont showcaseTileNameFont(QFont base, int pixelSize, bool semibold) {
    base.setPixelSize(pixelSize);
    base.setWeight(semibold ? QFont::DemiBold : QFont::Normal);
    return base;
}

// The size the grid's names share in a name box of that size; `semibold` when a selected tile
// sets its name so, which is the wider weight.
inline int showcaseTileNamePixelSize(const QStringList& names, const QFont& base, const QSizeF& box, bool semibold) {
    return commonFittedPixelSize(names, showcaseTileNameFont(base, 11, semibold), box, kShowcaseTileSharedNameFit);
}

}  // namespace vd
