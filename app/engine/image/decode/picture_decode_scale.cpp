/*
 * Chooses between the stored size and a reduced one: a drawn scale of 0.5 is used as it is, while
 * 0.8, 0 or a negative one gives 1.
 */
#include "engine/image/decode/picture_decode_scale.h"

#include <algorithm>
#include <cmath>

namespace vd {

double pictureDecodeScale(double drawnScale) {
    return drawnScale > 0 && drawnScale < kReduceBelowScale ? drawnScale : 1.0;
}

QSize pictureDecodeSize(QSize stored, double drawnScale) {
    const double scale = pictureDecodeScale(drawnScale);
    if (scale == 1.0 || !stored.isValid() || stored.isEmpty()) return stored;
    const auto side = [scale](int length) {
        // At scale 0.5 a side of 1001 becomes 501.
        return std::clamp(static_cast<int>(std::ceil(length * scale)), 1, length);
    };
    return {side(stored.width()), side(stored.height())};
}

}  // namespace vd
