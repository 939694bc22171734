// How large a layer's mask is drawn, which its plane is decoded at: pixels drawn per stored
// pixel of the plane where it lands, as a picture's drawn scale.
#pragma once

#include "layers/base/editor_layer.h"
#include "layers/mask/mask_projection.h"

namespace vd {

// The larger of what any render of the document may ask (kMaxPictureRasterScale times the
// layer's own stretch) and what a canvas whose transform stretches the layer's local units by
// `stretch` draws now; 1 (the stored size) when the mask's rectangle gives none.
double maskDrawnScale(const EditorLayer& layer, const ActiveMask& active, double stretch = 0);

}  // namespace vd
