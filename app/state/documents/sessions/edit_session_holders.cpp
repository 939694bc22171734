/*
 * Defines the providers of the temporary editing sessions and the steps that take more than a
 * plain state write: liquify stepping, settling a lifted selection, dismissing an expand fill and
 * comparing states with rectangles. Optional sessions are shared pointers to const values, so a
 * liquify step replaces the held session instead of changing it.
 */
#include "state/documents/sessions/edit_session_holders.h"

namespace vd {

const NotifierProvider<MaskEditNotifier> maskEditTargetProvider;
const NotifierProvider<MaskRefineSessionNotifier> maskRefineSessionProvider;
const NotifierProvider<PaintBrushSessionNotifier> paintBrushSessionProvider;
const NotifierProvider<CloneSessionNotifier> cloneSessionProvider;
const NotifierProvider<LiquifySessionNotifier> liquifySessionProvider;
const NotifierProvider<WarpEditNotifier> warpEditStateProvider;
const NotifierProvider<PuppetEditNotifier> puppetEditStateProvider;
const NotifierProvider<PerspectiveWarpEditNotifier> perspectiveWarpEditStateProvider;
const NotifierProvider<SkyEditNotifier> skyEditStateProvider;
const NotifierProvider<SelectionDeformLiftNotifier> selectionDeformLiftProvider;
const NotifierProvider<FrameContentEditNotifier> frameContentEditProvider;
const NotifierProvider<FillSessionNotifier> fillSessionProvider;
const NotifierProvider<ExpandFillNotifier> expandFillProvider;
const NotifierProvider<LayerStyleEditNotifier> layerStyleEditProvider;
const NotifierProvider<GroupRotationNotifier> groupRotationProvider;
const NotifierProvider<TextEditingNotifier> textEditingProvider;
const NotifierProvider<ImageCropNotifier> imageCropStateProvider;

namespace {

// Two absent rectangles are equal, an absent and a present one are not. Coordinates are compared
// exactly, unlike QRectF's own tolerant ==, so that a tiny move still counts as a change.
bool sameRect(const std::optional<QRectF>& a, const std::optional<QRectF>& b) {
    if (!a || !b) return !a && !b;
    return a->x() == b->x() && a->y() == b->y() && a->width() == b->width() && a->height() == b->height();
}

}  // namespace

// A null from `stepped` means there is no step that way; the held session then stays as it is.
bool LiquifySessionNotifier::step(bool back) {
    const auto session = state();
    if (!session) return false;
    auto next = session->stepped(back);
    if (!next) return false;
    setState(std::move(next));
    return true;
}

void commitSelectionDeformLiftRaw(EditorDocumentNotifier& document, SelectionDeformLiftNotifier& lift) {
    // This copy of the pointer keeps the session alive during commit, even if the document write
    // leads to the holder being emptied.
    const auto session = lift.state();
    if (!session) return;
    session->commit(document);
    lift.end();
}

void cancelSelectionDeformLiftRaw(SelectionDeformLiftNotifier& lift) {
    if (lift.isOpen()) lift.end();
}

std::string toString(ExpandFillPhase phase) {
    switch (phase) {
        case ExpandFillPhase::framing:
            return "ExpandFillPhase.framing";
        case ExpandFillPhase::generating:
            return "ExpandFillPhase.generating";
        case ExpandFillPhase::reviewing:
            return "ExpandFillPhase.reviewing";
        // Leaves the switch for the shared return below; without a default label, compilers can
        // warn when a new phase has no case.
        case ExpandFillPhase::none:
            break;
    }
    return "ExpandFillPhase.none";
}

bool ExpandFillState::operator==(const ExpandFillState& other) const {
    return phase == other.phase && sameRect(frame, other.frame);
}

void ExpandFillNotifier::dismiss() {
    if (state().phase == ExpandFillPhase::none) return;
    // Released before the state changes, so whoever reacts to the phase none finds no pending
    // request. The request is destroyed here only if this was its last owner.
    _pendingRequest.reset();
    setState({});
}

// The layer must match too: the same rectangle on another layer is a different crop.
bool ImageCropState::operator==(const ImageCropState& other) const {
    return layerId == other.layerId && sameRect(rect, other.rect);
}

}  // namespace vd
