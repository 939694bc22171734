// The measurer that grows the hand-sized text boxes of older documents to their laid-out text.
#pragma once

#include "layers/migration/legacy_text_box.h"

namespace vd {

class TextLayerMeasurer final : public TextBoxMeasurer {
  public:
    // The text layer's measured size; another kind keeps its bounds.
    QRectF measuredBounds(const EditorLayer& textLayer) const override;
};

}  // namespace vd
