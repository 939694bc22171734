// What page-lifecycle commands reach through their command context: the pages of the active
// document session. The document session manager implements it.
#pragma once

#include "layers/document_records/page_lock.h"
#include "state/sessions/page_state.h"

#include <optional>
#include <string>
#include <vector>

namespace vd {

class ProjectPagesController {
  public:
    virtual ~ProjectPagesController() = default;
    // The stored pages of the active session; empty without one.
    virtual std::vector<PageState> pages() const = 0;
    virtual std::optional<std::string> activePageId() const = 0;
    virtual PageLock pageLockOf(const std::string& pageId) const = 0;
    // The live active page; throws std::logic_error without an active session.
    virtual PageState captureActive() = 0;
};

}  // namespace vd
