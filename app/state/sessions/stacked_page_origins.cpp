#include "state/sessions/stacked_page_origins.h"

namespace vd {

std::vector<QPointF> stackedPageOrigins(const std::vector<QSizeF>& sizes) {
    double widest = 0;
    for (const auto& size : sizes)
        if (size.width() > widest) widest = size.width();  // NaN never compares greater
    std::vector<QPointF> origins;
    origins.reserve(sizes.size());
    double y = 0;
    for (const auto& size : sizes) {
        origins.emplace_back((widest - size.width()) / 2, y);
        y += size.height() + kStackedPageGap;
    }
    return origins;
}

}  // namespace vd
