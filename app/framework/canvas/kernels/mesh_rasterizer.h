// Rasterises a textured triangle mesh in device space into a colour plane and a coverage
// plane, in row bands on the worker pool.
#pragma once

#include "framework/canvas/shader_data.h"
#include "framework/canvas/triangle_mesh.h"

#include <QImage>
#include <QRect>
#include <QTransform>

#include <cstdint>

namespace vd::kernels {

struct MeshRaster {
    QImage colors;    // Format_RGBA8888_Premultiplied over area; meaningful where coverage > 0
    QImage coverage;  // Format_Alpha8 over area
    QRect area;
};

struct MeshPaint {
    const ShaderData* image = nullptr;  // an image shader, or none
    std::uint32_t color = 0xFF000000u;  // premultiplied RGBA bytes, used without shader and colours
    float alpha = 1;                    // the paint's opacity
};

// Device bounds of the mesh's triangles under ctm (empty for a mesh with no triangle).
QRect meshDeviceBounds(const TriangleMesh& mesh, const QTransform& ctm);

// Triangles that share an edge meet without a seam or an overlap (each pixel centre belongs
// to exactly one of them); edges on the outline of the mesh are anti-aliased.
MeshRaster rasterizeMesh(const TriangleMesh& mesh, const QTransform& ctm, const MeshPaint& paint, const QRect& area);

}  // namespace vd::kernels
