// Closing the editor's floating panels that the history hooks settle before an undo. Each closes
// through the shell's floating panel closer, which does nothing when that panel is not open.
#pragma once

#include "framework/providers/providers.h"

namespace vd {

inline constexpr const char* kLayerStylePanelId = "layer-style";
inline constexpr const char* kGeneratePanelId = "generate";

struct LayerStylePanel {
    static void close(ProviderContainer& container);
};

struct GeneratePanel {
    static void close(ProviderContainer& container);
};

}  // namespace vd
