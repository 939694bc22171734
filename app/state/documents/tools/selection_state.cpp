/*
 * Defines the selection and crop providers, and supplies the hash and equality that the selection
 * and crop values need beyond defaulted operators.
 */
#include "state/documents/tools/selection_state.h"

#include "framework/values/hash_combine.h"

namespace vd {

const NotifierProvider<SelectionNotifier> selectionProvider;
const NotifierProvider<SelectionMaskNotifier> selectionMaskProvider;
const NotifierProvider<SelectionTargetLayerNotifier> selectionTargetLayerIdProvider;
const NotifierProvider<FloatingSelectionNotifier> floatingSelectionProvider;
const NotifierProvider<QuickMaskNotifier> quickMaskProvider;
const NotifierProvider<CropNotifier> cropStateProvider;
const NotifierProvider<CropConfirmationNotifier> cropConfirmationProvider;

size_t SelectionState::hash() const {
    // A sum of the element hashes does not depend on the set's order.
    size_t ids = 0;
    for (const auto& id : this->ids) ids += std::hash<std::string>{}(id);
    // Absent counts as 0 and a present id as its hash plus 1, which keeps a missing anchor apart
    // from a string that hashes to 0.
    size_t seed = anchorId ? std::hash<std::string>{}(*anchorId) + 1 : 0;
    seed = hashCombine(seed, focusId ? std::hash<std::string>{}(*focusId) + 1 : 0);
    return hashCombine(seed, ids);
}

bool CropState::operator==(const CropState& other) const {
    // QRectF's own operator== compares approximately, so the four numbers are compared exactly to
    // let tiny crop changes register.
    const auto sameRect = [](const std::optional<QRectF>& a, const std::optional<QRectF>& b) {
        if (!a || !b) return !a && !b;
        return a->x() == b->x() && a->y() == b->y() && a->width() == b->width() && a->height() == b->height();
    };
    return sameRect(rect, other.rect) && angle == other.angle;
}

}  // namespace vd
