// Paints a layer's body together with its material: the body, then the material over it at the
// material's opacity, kept inside the body's alpha. The effect renderer calls it in the body pass
// in place of the plain body draw. Prepared on the UI thread, where the frost noise and textures
// are looked up; a prepared finish paints on any thread.
#pragma once

#include "engine/effects/effect_seams.h"

#include <QPointF>

class QImage;

namespace vd {

class Canvas;
class LayerMaterial;
struct EffectBackdrop;

class MaterialRenderer {
  public:
    // body: the body raster (already at rasterScale), its top-left at offset on the canvas.
    // backdrop: what lies under the layer, for glass; glyphSurface: the layer is text.
    static void paint(Canvas& canvas, const LayerMaterial& material, const QImage& body, QPointF offset,
                      const EffectBackdrop* backdrop, double rasterScale, bool glyphSurface);
    // The paint of the body with the material, holding copies of the material and the backdrop.
    static SilhouettePaint prepare(const LayerMaterial& material, const EffectBackdrop* backdrop, double rasterScale,
                                   bool glyphSurface);
};

}  // namespace vd
