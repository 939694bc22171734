// Paints a stroke effect over a pass. A solid stroke on the edge grows the silhouette by shifted
// copies (by the disc where a wide band would leave gaps between them) and cuts the body (eroded
// where the band reaches inside) out of it; every other stroke
// follows the traced edge: bands off the edge are clipped between two grown copies of it, dashes
// and dots are laid evenly around each loop. A traced stroke draws nothing until its edge has
// been traced once, and asks for the trace. A width of 0 or less draws nothing. Prepared on the UI
// thread, where the traced edge is looked up; the prepared paint runs on any thread.
#pragma once

#include "engine/effects/effect_seams.h"
#include "layers/effects/layer_effect.h"

#include <QImage>
#include <QPointF>

#include <string>
#include <utility>

namespace vd {

class Canvas;

// Automatic lengths for a stored 0: dash max(4, 3w) and gap max(4, 2w); dots gap max(2, w).
std::pair<double, double> strokeDashAndGap(const StrokeEffect& effect);

// Looks up the traced edge (noting and asking for it as a paint does) and answers the stroke's
// paint; none when it paints nothing (no width, a traced stroke without its context).
SilhouettePaint prepareStrokeEffect(const StrokeEffect& effect, const StrokeContourContext* context);
// prepareStrokeEffect and its paint at once.
void paintStrokeEffect(Canvas& canvas, const StrokeEffect& effect, const QImage& silhouette, QPointF offset,
                       const StrokeContourContext* context);

// The effect cache key's tag: whether the edge is traced for the current signature.
std::string strokeDashCacheTag(const StrokeContourContext& context);

}  // namespace vd
