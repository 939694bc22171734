// The status of the open project (where it lives, unsaved changes, last save, the recent files)
// and one entry of the recent files list.
#pragma once

#include "framework/values/json.h"

#include <QDateTime>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

// A value carried between the project and its session without being looked at; equal when it
// is the same object.
using OpaqueValue = std::shared_ptr<const void>;

struct RecentFileEntry {
    std::string path;
    std::string name;
    std::optional<std::string> thumbnailPath{};
    std::optional<QDateTime> modifiedAt{};

    bool operator==(const RecentFileEntry& other) const = default;

    RecentFileEntry copyWith(std::optional<std::string> path = std::nullopt,
                             std::optional<std::string> thumbnailPath = std::nullopt) const;
    Json toJson() const;
    // The stored text of an entry: its JSON object, or (the older form) a bare path.
    static RecentFileEntry fromStored(const std::string& text);
    // The file name without its last extension; a name that starts with "." keeps it whole.
    static std::string nameFromPath(const std::string& path);
};

struct ProjectState {
    std::optional<std::string> filePath{};
    bool isDirty = false;
    std::optional<QDateTime> lastSavedAt{};
    std::vector<RecentFileEntry> recentFiles{};
    OpaqueValue cloud{};
    std::optional<std::string> deviceId{};

    bool operator==(const ProjectState& other) const = default;

    // A set clear flag wins over a value given for its field.
    ProjectState copyWith(std::optional<std::string> filePath = std::nullopt,
                          std::optional<bool> isDirty = std::nullopt,
                          std::optional<QDateTime> lastSavedAt = std::nullopt,
                          std::optional<std::vector<RecentFileEntry>> recentFiles = std::nullopt,
                          std::optional<OpaqueValue> cloud = std::nullopt,
                          std::optional<std::string> deviceId = std::nullopt, bool clearFilePath = false,
                          bool clearCloud = false, bool clearDevice = false) const;

    // "Untitled" without a path, else the file name without a final ".tessaryn".
    std::string displayName() const;
    // The five values that travel with the active session.
    bool sameBinding(const ProjectState& other) const;
};

// The file name without a final ".tessaryn" (any case).
std::string projectFileDisplayName(const std::string& path);

}  // namespace vd
