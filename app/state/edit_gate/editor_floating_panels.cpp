#include "state/edit_gate/editor_floating_panels.h"

#include "state/studio/appicon_ai_panel.h"

namespace vd {
namespace {

void closePanel(ProviderContainer& container, const char* id) {
    const FloatingPanelCloser closer = container.read(floatingPanelCloserProvider);
    if (closer) closer(id);
}

}  // namespace

void LayerStylePanel::close(ProviderContainer& container) {
    closePanel(container, kLayerStylePanelId);
}

void GeneratePanel::close(ProviderContainer& container) {
    closePanel(container, kGeneratePanelId);
}

}  // namespace vd
