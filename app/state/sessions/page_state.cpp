/*
 * Builds page values and derives changed copies of them. Both functions return a new PageState by
 * value and leave their source untouched, so a change takes effect only once the caller stores the
 * result.
 */
#include "state/sessions/page_state.h"

namespace vd {

PageState PageState::initial(EditorDocumentState document, std::string id, std::string name, PageLock lock,
                             bool isHidden, PageTransition transitionOut, int64_t holdMs) {
    // Members not assigned below keep their defaults, so the page starts with no selection mask,
    // target layer or magic-layer review.
    PageState page;
    page.id = std::move(id);
    page.name = std::move(name);
    page.document = std::move(document);
    page.lock = lock;
    page.isHidden = isHidden;
    page.transitionOut = transitionOut;
    page.holdMs = holdMs;
    return page;
}

PageState PageState::copyWith(std::optional<EditorDocumentState> document, std::optional<SelectionState> selection,
                              std::optional<SelectionRegionPtr> selectionMask, bool clearSelectionMask,
                              std::optional<std::string> selectionTargetLayerId, bool clearSelectionTargetLayerId,
                              std::optional<CropState> crop, std::optional<AiActionState> aiAction,
                              std::optional<PageTransition> transitionOut, std::optional<int64_t> holdMs) const {
    auto copy = *this;
    if (document) copy.document = std::move(*document);
    if (selection) copy.selection = std::move(*selection);
    // The optional wraps a pointer: an absent value keeps the current mask, while a present null
    // removes it just as the clear flag does.
    if (selectionMask) copy.selectionMask = std::move(*selectionMask);
    if (clearSelectionMask) copy.selectionMask = nullptr;
    if (selectionTargetLayerId) copy.selectionTargetLayerId = std::move(*selectionTargetLayerId);
    if (clearSelectionTargetLayerId) copy.selectionTargetLayerId.reset();
    if (crop) copy.crop = std::move(*crop);
    if (aiAction) copy.aiAction = *aiAction;
    if (transitionOut) copy.transitionOut = *transitionOut;
    // Presence is tested, not the value, so passing 0 to a page holding 3000 gives 0.
    if (holdMs) copy.holdMs = *holdMs;
    // Runs even when no argument is given, so copyWith() differs from a plain copy.
    copy.magicLayerReview.reset();
    return copy;
}

}  // namespace vd
