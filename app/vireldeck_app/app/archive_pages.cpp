#include "vireldeck_app/app/archive_pages.h"

namespace vd {

ArchivePage archivePageOf(const PageState& page) {
    ArchivePage archived;
    archived.id = page.id;
    archived.name = page.name;
    archived.document = page.document;
    archived.lock = page.lock;
    archived.hidden = page.isHidden;
    archived.transition = page.transitionOut;
    archived.holdMs = static_cast<int>(page.holdMs);
    return archived;
}

PageState pageStateOf(const ArchivePage& page) {
    return PageState::initial(page.document, page.id, page.name, page.lock, page.hidden, page.transition, page.holdMs);
}

std::vector<ArchivePage> archivePagesWith(std::vector<PageState> pages, const PageState& captured) {
    std::vector<ArchivePage> archived;
    for (const PageState& page : pages) archived.push_back(archivePageOf(page.id == captured.id ? captured : page));
    return archived;
}

}  // namespace vd
