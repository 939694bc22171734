// Paints a bevel over a pass: the relief's amounts from the layer's distance field, tinted by
// the highlight and shadow fills, each in its own layer with its blend mode and softening. A live
// paint draws what is ready and asks for the rest (the field, a pattern); a settled render notes
// what was missing so that it paints again once it lands. Prepared on the UI thread, where the
// caches are read; the prepared paint runs on any thread.
#pragma once

#include "engine/effects/effect_seams.h"
#include "layers/effects/layer_effect.h"

#include <QImage>
#include <QPointF>

#include <string>
#include <vector>

namespace vd {

class Canvas;

// Looks up what the bevel paints from (noting and asking as a paint does) and answers the paint
// of it; none when the bevel paints nothing (no size, no program).
SilhouettePaint prepareBevelEmboss(const BevelEmbossEffect& effect, const BevelContext& context,
                                   const std::vector<LayerEffect>& effects);
// prepareBevelEmboss and its paint at once. effect and effects scaled to the pass; silhouette's
// alpha is the body's coverage, its top-left at offset on the canvas.
void paintBevelEmboss(Canvas& canvas, const BevelEmbossEffect& effect, const QImage& silhouette, QPointF offset,
                      const BevelContext& context, const std::vector<LayerEffect>& effects);

// The effect cache key's tag: the signature and, per bevel, whether its field, program and
// pattern are ready, so a render after they land does not reuse an incomplete image.
std::string bevelCacheTag(const BevelContext& context, const std::vector<LayerEffect>& scaledEffects);

}  // namespace vd
