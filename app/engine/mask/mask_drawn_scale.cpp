/*
 * Multiplies the larger of the mask's width and height ratios by the stretch in force: 100x100
 * landing on 200x50 at stretch 1.5 gives 2 * 1.5 = 3.
 */
#include "engine/mask/mask_drawn_scale.h"

#include "engine/image/decode/picture_decode_scale.h"
#include "layers/base/layer_common.h"

#include <algorithm>
#include <cmath>

namespace vd {

double maskDrawnScale(const EditorLayer& layer, const ActiveMask& active, double stretch) {
    const LayerMask& mask = *active.mask;
    if (mask.width() < 1 || mask.height() < 1) return 1;
    const QRectF dest = maskDestRectOf(layer, mask, active.anchor);
    const double perPixel = std::max(dest.width() / mask.width(), dest.height() / mask.height());
    // NaN as the first argument would win std::max; as 0 it yields to the second.
    const double drawn = std::max(std::isfinite(stretch) ? stretch : 0.0,
                                  kMaxPictureRasterScale * planeStretch(layer.common().transform));
    const double scale = perPixel * drawn;
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

}  // namespace vd
