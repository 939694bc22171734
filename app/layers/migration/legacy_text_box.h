// What the legacy text box migration asks of the kinds it looks into: the text layer says
// whether its box is one older builds sized by hand, the group gives and replaces its
// children, and the text layout measures a text layer.
#pragma once

#include "layers/base/editor_layer.h"

#include <QRectF>

#include <vector>

namespace vd {

// Implemented by the text layer kind.
class LegacyTextBox {
  public:
    virtual ~LegacyTextBox() = default;
    virtual bool hasExplicitLineHeight() const = 0;
    virtual bool isOnPath() const = 0;
    virtual bool hasEmptyContent() const = 0;
};

// Implemented by the group kind: its children, and a copy with other children and every
// other property kept.
class LayerContainer {
  public:
    virtual ~LayerContainer() = default;
    virtual const std::vector<LayerPtr>& children() const = 0;
    virtual LayerPtr withChildren(std::vector<LayerPtr> children) const = 0;
};

// Filled by the text layout: the bounds the laid-out text of a text layer covers.
class TextBoxMeasurer {
  public:
    virtual ~TextBoxMeasurer() = default;
    virtual QRectF measuredBounds(const EditorLayer& textLayer) const = 0;
};

}  // namespace vd
