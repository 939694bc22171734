/*
 * Creates, copies and searches open-document values. A session is changed by copying it with the
 * new fields and storing the copy, and its active page is held as an id that is looked up on each
 * call, so a copy finds the page in its own list.
 */
#include "state/sessions/document_session.h"

#include "core/utils/id_generator.h"

#include <stdexcept>

namespace vd {

DocumentSession DocumentSession::single(std::string id, EditorDocumentState document,
                                        std::optional<std::string> filePath, bool isDirty, PageLock lock,
                                        std::optional<SmartObjectEditLink> smartObjectEdit, OpaqueValue communityEdit) {
    DocumentSession session;
    session.id = std::move(id);
    session.smartObjectEdit = std::move(smartObjectEdit);
    session.communityEdit = std::move(communityEdit);
    session.pages.push_back(PageState::initial(std::move(document), IdGenerator::generate(), "Page 1", lock));
    // The page id is generated while the page is built, so it is read back from the stored page.
    session.activePageId = session.pages.front().id;
    session.filePath = std::move(filePath);
    session.isDirty = isDirty;
    return session;
}

const PageState& DocumentSession::activePage() const {
    for (const auto& page : pages)
        if (page.id == activePageId) return page;
    // An id that names no page falls back to the first one; only an empty list throws, as there is
    // nothing to refer to.
    if (pages.empty()) throw std::logic_error("A document session has no pages");
    return pages.front();
}

DocumentSession DocumentSession::copyWith(std::optional<std::string> activePageId,
                                          std::optional<std::vector<PageState>> pages, std::optional<bool> isDirty,
                                          std::optional<QDateTime> lastSavedAt, std::optional<OpaqueValue> cloudBinding,
                                          bool clearCloudBinding, std::optional<std::string> deviceId,
                                          bool clearDeviceId, bool clearFilePath) const {
    auto copy = *this;
    if (activePageId) copy.activePageId = std::move(*activePageId);
    if (pages) copy.pages = std::move(*pages);
    if (isDirty) copy.isDirty = *isDirty;
    if (lastSavedAt) copy.lastSavedAt = *lastSavedAt;
    if (cloudBinding) copy.cloudBinding = std::move(*cloudBinding);
    // An empty optional means keep, so emptying a field needs its own flag. The flags are applied
    // after the values and win: deviceId "a" with clearDeviceId true leaves none.
    if (clearCloudBinding) copy.cloudBinding.reset();
    if (deviceId) copy.deviceId = std::move(*deviceId);
    if (clearDeviceId) copy.deviceId.reset();
    if (clearFilePath) copy.filePath.reset();
    return copy;
}

const DocumentSession* DocumentSessionList::activeOrNull() const {
    if (!activeId) return nullptr;
    // The result points into sessions and must not be used after that vector changes.
    for (const auto& session : sessions)
        if (session.id == *activeId) return &session;
    return nullptr;
}

}  // namespace vd
