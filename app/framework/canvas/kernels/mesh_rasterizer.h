// Rasterises a textured triangle mesh in device space, row span by row span.
#pragma once

#include "framework/canvas/shader_data.h"
#include "framework/canvas/triangle_mesh.h"

#include <QImage>
#include <QRect>
#include <QTransform>

#include <cstdint>
#include <functional>

namespace vd::kernels {

struct MeshPaint {
    const ShaderData* image = nullptr;  // an image shader, or none
    std::uint32_t color = 0xFF000000u;  // premultiplied RGBA bytes, used without shader and colours
    float alpha = 1;                    // the paint's opacity
};

// Device bounds of the mesh's triangles under ctm (empty for a mesh with no triangle).
QRect meshDeviceBounds(const TriangleMesh& mesh, const QTransform& ctm);

// Receives the shaded pixels of one row span: premultiplied RGBA, read only (it may be the
// image's own memory), and coverage (null: full). Called from several threads at once, never
// twice at once for a row.
using MeshSpanSink =
    std::function<void(int y, int x, int count, const std::uint8_t* rgba, const std::uint8_t* coverage)>;

// Triangles that share an edge meet without a seam or an overlap (each pixel centre belongs
// to exactly one of them); edges on the outline of the mesh are anti-aliased. Only pixels in
// area are produced, in row bands on the worker pool.
void rasterizeMesh(const TriangleMesh& mesh, const QTransform& ctm, const MeshPaint& paint, const QRect& area,
                   const MeshSpanSink& sink);

}  // namespace vd::kernels
