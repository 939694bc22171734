// One page as the project archive stores it: its document and the page settings around it.
#pragma once

#include "layers/document/editor_document_state.h"
#include "layers/document_records/page_lock.h"
#include "layers/document_records/page_transition.h"

#include <string>

namespace vd {

struct ArchivePage {
    static constexpr int kDefaultHoldMs = 3000;

    std::string id{};
    std::string name{};
    EditorDocumentState document{};
    PageLock lock = PageLock::none;
    bool hidden = false;
    PageTransition transition{};
    int holdMs = kDefaultHoldMs;
};

}  // namespace vd
