#include "core/geometry/path_booleans.h"

#include <QTransform>

namespace vd {
namespace {

// Qt's path clipper flattens curves at a fixed tolerance in path units; outlines of the
// 100-unit design box are drawn up to a few hundred pixels, so the operation runs at a
// larger scale and the result is scaled back.
constexpr double kClipScale = 16.0;

template <typename Op>
QPainterPath scaledOp(const QPainterPath& a, const QPainterPath& b, Op op) {
    const QTransform up = QTransform::fromScale(kClipScale, kClipScale);
    const QTransform down = QTransform::fromScale(1 / kClipScale, 1 / kClipScale);
    return down.map(op(up.map(a), up.map(b)));
}

}  // namespace

QPainterPath unitedPath(const QPainterPath& a, const QPainterPath& b) {
    return scaledOp(a, b, [](const QPainterPath& x, const QPainterPath& y) { return x.united(y); });
}

QPainterPath subtractedPath(const QPainterPath& a, const QPainterPath& b) {
    return scaledOp(a, b, [](const QPainterPath& x, const QPainterPath& y) { return x.subtracted(y); });
}

}  // namespace vd
