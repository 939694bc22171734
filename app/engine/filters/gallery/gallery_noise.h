// The Blur Gallery's grain: noise put back into the blurred areas, in proportion to how blurred
// each point is, hashed from the layer content's own coordinates so it does not move when the
// padding around the layer changes.
#pragma once

#include "framework/async/task.h"
#include "engine/filters/gallery/gallery_geometry.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <vector>

namespace vd {

struct FilterRunContext;

enum class GalleryNoiseType { uniform, gaussian, grain };

struct GalleryNoiseArgs {
    QByteArray bytes;  // packed premultiplied RGBA
    int width = 0, height = 0;
    int originX = 0, originY = 0;  // added to pixel coordinates before hashing
    std::vector<LensPinGeometry> lenses;
    std::vector<SpinPinGeometry> spins;
    GalleryNoiseType type = GalleryNoiseType::uniform;
    double amount = 0, size = 0, roughness = 0, color = 0, highlights = 0;  // 0..1
    std::int64_t seed = 0;
};

QByteArray galleryNoiseBytes(GalleryNoiseArgs args);

// noiseOrigin: the negated content origin in the image.
Task<QImage> galleryNoisePass(QImage image, std::vector<LensPinGeometry> lenses, QPointF noiseOrigin,
                              const FilterRunContext& context, std::int64_t seed, std::vector<SpinPinGeometry> spins,
                              double amount, double color, double highlights, double roughness, double size,
                              GalleryNoiseType type);

}  // namespace vd
