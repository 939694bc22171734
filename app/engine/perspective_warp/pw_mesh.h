// The mesh of a perspective warp: every plane a 17 x 17 block of vertices mapped projectively
// from its rest quad (texture) and its moved quad (position), with planes that share an edge
// pulled together so they meet without a seam. Indices are 32-bit: any number of planes draws.
#pragma once

#include <QPointF>
#include <QRectF>

#include <array>
#include <cstdint>
#include <vector>

namespace vd {

struct PerspectiveWarpSpec;

struct PwMesh {
    static constexpr int kSide = 17;
    static constexpr int kBlock = kSide * kSide;

    std::vector<float> positions;  // x, y in layer units, where each vertex is drawn
    std::vector<float> rest;       // x, y in layer units, where each vertex takes its texture from
    std::vector<std::uint32_t> indices;

    bool isEmpty() const { return indices.empty(); }
};

// A unit-square-to-quad homography h0..h8: (s, t) -> ((h0 s + h1 t + h2) / d, (h3 s + h4 t + h5) / d)
// with d = h6 s + h7 t + h8. Corners are the images of (0,0), (1,0), (1,1), (0,1); a
// parallelogram or a degenerate quad gives the affine map of the first, second and fourth.
std::array<double, 9> squareToQuad(const std::array<QPointF, 4>& corners);

// Planes naming a pin outside the pin lists are left out.
PwMesh perspectiveWarpMesh(const PerspectiveWarpSpec& spec, const QRectF& bounds);

}  // namespace vd
