// A rectangle with elliptical corners, each corner with its own x and y radius.
#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

namespace vd {

struct RRect {
    QRectF rect;
    QSizeF topLeft;
    QSizeF topRight;
    QSizeF bottomRight;
    QSizeF bottomLeft;

    static RRect fromRectXY(const QRectF& rect, double radiusX, double radiusY);
    static RRect fromRectAndCorners(const QRectF& rect, QSizeF topLeft, QSizeF topRight, QSizeF bottomRight,
                                    QSizeF bottomLeft);

    // The outline, with radii scaled down together where neighbouring corners would overlap
    // and negative radii taken as zero.
    QPainterPath toPath() const;
    // The same outline added to path as a subpath of its own (the elements toPath gives).
    void addTo(QPainterPath& path) const;

    bool operator==(const RRect&) const = default;
};

}  // namespace vd
