/*
 * Makes rectangles with equal circular corners and tells rounded ones from plain; one non-zero
 * radius component is enough to count as rounded.
 */
#include "engine/generators/code/code_geometry.h"

namespace vd {

CodeRect CodeRect::uniform(const QRectF& rect, double radius) {
    const QSizeF r(radius, radius);
    return {rect, r, r, r, r};
}

bool CodeRect::isRounded() const {
    for (const QSizeF& r : {topLeft, topRight, bottomLeft, bottomRight})
        if (r.width() != 0 || r.height() != 0) return true;
    return false;
}

}  // namespace vd
