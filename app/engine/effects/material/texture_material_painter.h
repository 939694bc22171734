// The texture finish: the albedo tiled or fitted over the body, lit through its normal and ARM
// maps when they are ready, else flat with a tint and a diagonal sheen. A texture still loading
// paints its tint colour and asks the cache for it.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace vd {

class Canvas;
struct TextureMaterial;

struct TexturePlacement {
    QPointF origin;
    double scale = 1;
};

// Where the texture's origin lies and how much it is scaled: cover puts the rotated picture's
// centre on the body's and scales it to cover the body; tile (and cover of an empty picture)
// starts at the body's centre at the material's scale times the raster scale.
TexturePlacement texturePlacement(const TextureMaterial& texture, const QRectF& bodyRect, QSizeF textureSize,
                                  double rasterScale);

void paintTexture(Canvas& canvas, const TextureMaterial& texture, const QRectF& bodyRect, double rasterScale);

}  // namespace vd
