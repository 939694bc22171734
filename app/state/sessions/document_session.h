// An open document (a tab): its pages, the active page, its own undo and redo stacks while it is
// not live, its viewport and its project binding; and the list of open sessions.
#pragma once

#include "commands/history/history_state.h"
#include "state/documents/viewport/viewport_state.h"
#include "state/project/project_state.h"
#include "state/sessions/page_state.h"

#include <QDateTime>

#include <optional>
#include <string>
#include <vector>

namespace vd {

// A session that edits a smart object's content of another (parent) session.
struct SmartObjectEditLink {
    std::string parentSessionId;
    bool operator==(const SmartObjectEditLink&) const = default;
};

struct DocumentSession {
    std::string id;
    std::optional<SmartObjectEditLink> smartObjectEdit{};
    OpaqueValue communityEdit{};
    OpaqueValue cloudBinding{};
    std::optional<std::string> deviceId{};
    std::vector<PageState> pages{};
    std::string activePageId;
    HistoryStacks history{};
    ViewportState viewport{};
    std::optional<std::string> filePath{};
    bool isDirty = false;
    std::optional<QDateTime> lastSavedAt{};

    static DocumentSession single(std::string id, EditorDocumentState document, std::optional<std::string> filePath,
                                  bool isDirty, PageLock lock = PageLock::none,
                                  std::optional<SmartObjectEditLink> smartObjectEdit = std::nullopt,
                                  OpaqueValue communityEdit = nullptr);

    // The page named by activePageId, or the first page.
    const PageState& activePage() const;
    const EditorDocumentState& document() const { return activePage().document; }

    DocumentSession copyWith(std::optional<std::string> activePageId = std::nullopt,
                             std::optional<std::vector<PageState>> pages = std::nullopt,
                             std::optional<bool> isDirty = std::nullopt,
                             std::optional<QDateTime> lastSavedAt = std::nullopt,
                             std::optional<OpaqueValue> cloudBinding = std::nullopt, bool clearCloudBinding = false,
                             std::optional<std::string> deviceId = std::nullopt, bool clearDeviceId = false,
                             bool clearFilePath = false) const;
};

struct DocumentSessionList {
    std::vector<DocumentSession> sessions{};
    std::optional<std::string> activeId{};

    const DocumentSession* activeOrNull() const;
    bool isEmpty() const { return sessions.empty(); }
};

}  // namespace vd
