// The texture finish: the albedo tiled or fitted over the body, lit through its normal and ARM
// maps when they are ready, else flat with a tint and a diagonal sheen. A texture still loading
// paints its tint colour and asks the cache for it. The pictures are looked up on the UI thread
// where the layer records; the finish paints from them on any thread.
#pragma once

#include "engine/image/textures/material_texture_cache.h"
#include "layers/materials/texture_material.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace vd {

class Canvas;

// What a texture finish paints from: the pictures the cache held (each missing one asked for) and
// whether it is lit, which needs the lighting program loaded and the albedo and normal map held.
struct TextureLookups {
    TextureMaterial texture;
    bool lit = false;
    MaterialTextureCache::Texture albedo, normal, arm;
};
// UI thread: reads the texture cache and loads the lighting program.
TextureLookups lookUpTexture(const TextureMaterial& texture);

struct TexturePlacement {
    QPointF origin;
    double scale = 1;
};

// Where the texture's origin lies and how much it is scaled: cover puts the rotated picture's
// centre on the body's and scales it to cover the body; tile (and cover of an empty picture)
// starts at the body's centre at the material's scale times the raster scale.
TexturePlacement texturePlacement(const TextureMaterial& texture, const QRectF& bodyRect, QSizeF textureSize,
                                  double rasterScale);

void paintTexture(Canvas& canvas, const TextureLookups& looked, const QRectF& bodyRect, double rasterScale);

}  // namespace vd
