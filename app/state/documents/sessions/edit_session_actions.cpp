/*
 * Settles the modal sessions by testing their holders and emptying those that are open. Liquify
 * undo and redo go straight to the holder, which does its own check for an open session.
 */
#include "state/documents/sessions/edit_session_actions.h"

#include "state/documents/sessions/edit_session_holders.h"

namespace vd {

void commitLayerStyleSession(ProviderContainer& container, bool keepOpen) {
    auto& edit = container.notifier(layerStyleEditProvider);
    if (edit.isOpen() && !keepOpen) edit.end();
}

// `edit` only tells whether a session is open; the cancelling itself lies in `end`. An empty `end`
// is skipped, as calling it would throw.
void restoreAndEndLayerStyleSession(const std::function<void()>& end,
                                    const std::shared_ptr<const LayerStyleEdit>& edit) {
    if (edit && end) end();
}

void cancelMaskRefineSession(ProviderContainer& container) {
    auto& refine = container.notifier(maskRefineSessionProvider);
    if (refine.isOpen()) refine.setState(nullptr);
}

void commitLiquifySession(ProviderContainer& container) {
    auto& liquify = container.notifier(liquifySessionProvider);
    // Nothing is written to the document here; the session is only released.
    if (liquify.isOpen()) liquify.setState(nullptr);
}

bool undoLiquifySession(ProviderContainer& container) {
    return container.notifier(liquifySessionProvider).undo();
}

bool redoLiquifySession(ProviderContainer& container) {
    return container.notifier(liquifySessionProvider).redo();
}

}  // namespace vd
