#include "core/config/per_page_canvas_size.h"

namespace vd {

bool PerPageCanvasSize::sizesDiffer(std::span<const QSizeF> sizes) {
    if (sizes.size() < 2) return false;
    const QSizeF first = sizes.front();
    for (const QSizeF& size : sizes.subspan(1))
        // Written as "not equal" so that a NaN on either side counts as a difference.
        if (!(size.width() == first.width()) || !(size.height() == first.height())) return true;
    return false;
}

}  // namespace vd
