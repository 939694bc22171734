// Recognises a mesh that lays its image on the device pixels one to one over a whole rectangle,
// which can then be drawn as rows of the image's own texels instead of triangle by triangle.
#pragma once

#include <QPointF>
#include <QRect>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vd::kernels {

// Device pixel (x, y) of rect shows texel (x + shiftX, y + shiftY).
struct OneToOneCover {
    QRect rect;
    int shiftX = 0, shiftY = 0;
};

// The rectangle the triangles cover exactly once, when every vertex's image point is its
// device point moved by the same whole texels (up to rounding) and the triangles tile a rectangle with
// whole-pixel corners: all turn the same way, and their edges cancel in pairs except along the
// rectangle's sides, which they run round once. The winding of that boundary is then 1 inside
// and 0 outside, so every point inside lies in exactly one triangle. Triangles index device
// and image; same maps each vertex to the first vertex at its position. Nothing otherwise, and
// nothing where a vertex meets more than a few edges (a fan), which costs a search to pair up.
std::optional<OneToOneCover> oneToOneCover(const std::vector<std::array<int, 3>>& triangles,
                                           const std::vector<std::uint32_t>& same, const std::vector<QPointF>& device,
                                           const std::vector<QPointF>& image);

}  // namespace vd::kernels
