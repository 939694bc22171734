// Load-time growth of older text boxes that are shorter than their text.
#pragma once

#include "layers/migration/legacy_text_box.h"

#include <memory>
#include <vector>

namespace vd {

using LayerList = std::shared_ptr<const std::vector<LayerPtr>>;

// Grows each text box with an explicit line height, no path and some content whose measured
// height exceeds its box by more than 0.5 down to top + measured height, groups included
// (rebuilt only around a change). Returns `layers` itself when nothing changed.
LayerList growLegacyTextBoxes(const LayerList& layers, const TextBoxMeasurer& measurer);

}  // namespace vd
