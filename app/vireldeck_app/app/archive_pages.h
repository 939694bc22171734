// A session's pages as the project archive stores them, and back.
#pragma once

#include "services/project/service/archive_page.h"
#include "state/sessions/page_state.h"

#include <vector>

namespace vd {

ArchivePage archivePageOf(const PageState& page);
PageState pageStateOf(const ArchivePage& page);

// The session's pages with the captured one in place of its stored (perhaps stale) copy.
std::vector<ArchivePage> archivePagesWith(std::vector<PageState> pages, const PageState& captured);

}  // namespace vd
