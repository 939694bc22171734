// Whether the pages of a document differ in canvas size (the archive then stores one per page).
#pragma once

#include <QSizeF>

#include <span>
#include <vector>

namespace vd {

class PerPageCanvasSize {
  public:
    // False for fewer than two; sizes compare side by side, so a NaN side always differs.
    static bool sizesDiffer(std::span<const QSizeF> canvasSizes);

    // Any range of pages whose page.document.canvasSize is a QSizeF.
    template <typename Pages>
    static bool pagesDiffer(const Pages& pages) {
        std::vector<QSizeF> sizes;
        for (const auto& page : pages) sizes.push_back(page.document.canvasSize);
        return sizesDiffer(sizes);
    }
};

}  // namespace vd
