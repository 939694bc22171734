// One page of a document session: its document and the editor state that belongs to the page.
#pragma once

#include "layers/document/editor_document_state.h"
#include "layers/document_records/page_lock.h"
#include "layers/document_records/page_transition.h"
#include "state/documents/tools/selection_state.h"
#include "state/studio/ai_action_state.h"
#include "state/studio/magic_layer_review.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vd {

struct PageState {
    std::string id;
    std::string name = "Page 1";
    EditorDocumentState document{};
    SelectionState selection{};
    SelectionRegionPtr selectionMask{};
    std::optional<std::string> selectionTargetLayerId{};
    CropState crop{};
    AiActionState aiAction{};
    std::optional<MagicLayerReview> magicLayerReview{};
    PageLock lock = PageLock::none;
    bool isHidden = false;
    PageTransition transitionOut{};
    int64_t holdMs = 3000;

    static PageState initial(EditorDocumentState document, std::string id, std::string name = "Page 1",
                             PageLock lock = PageLock::none, bool isHidden = false, PageTransition transitionOut = {},
                             int64_t holdMs = 3000);

    // id, name, lock and isHidden carry over; the copy never keeps a magic-layer review. A clear
    // flag wins over a value given beside it.
    PageState copyWith(std::optional<EditorDocumentState> document = std::nullopt,
                       std::optional<SelectionState> selection = std::nullopt,
                       std::optional<SelectionRegionPtr> selectionMask = std::nullopt, bool clearSelectionMask = false,
                       std::optional<std::string> selectionTargetLayerId = std::nullopt,
                       bool clearSelectionTargetLayerId = false, std::optional<CropState> crop = std::nullopt,
                       std::optional<AiActionState> aiAction = std::nullopt,
                       std::optional<PageTransition> transitionOut = std::nullopt,
                       std::optional<int64_t> holdMs = std::nullopt) const;
};

}  // namespace vd
