/*
 * Holds the value logic behind the project status: copying with changes, deriving display names,
 * and turning recent file entries into stored text and back. Reading is forgiving, so text that
 * isn't a usable JSON entry is taken as a bare path.
 */
#include "state/project/project_state.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <algorithm>
#include <cctype>

namespace vd {
namespace {

std::string trimmed(const std::string& text) {
    auto begin = text.find_first_not_of(" \t\r\n\f\v");
    if (begin == std::string::npos) return {};
    auto end = text.find_last_not_of(" \t\r\n\f\v");
    // For "  a b" followed by a newline, begin is 2 and end is 4, so three characters remain: "a
    // b".
    return text.substr(begin, end - begin + 1);
}

std::string lastComponent(const std::string& path) {
    // Only "/" separates components, and a path that ends in "/" gives an empty name.
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    // Needed before std::equal, which reads as many characters from text as suffix has.
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::optional<QDateTime> lenientDate(const std::string& text) {
    const auto value = QString::fromStdString(text);
    // The first format that parses wins; the one with milliseconds is what toJson writes.
    for (auto format : {Qt::ISODateWithMs, Qt::ISODate, Qt::RFC2822Date}) {
        auto parsed = QDateTime::fromString(value, format);
        if (parsed.isValid()) return parsed;
    }
    return std::nullopt;
}

}  // namespace

RecentFileEntry RecentFileEntry::copyWith(std::optional<std::string> path,
                                          std::optional<std::string> thumbnailPath) const {
    auto copy = *this;
    if (path) copy.path = std::move(*path);
    if (thumbnailPath) copy.thumbnailPath = std::move(*thumbnailPath);
    return copy;
}

Json RecentFileEntry::toJson() const {
    Json json = Json::object();
    json["path"] = path;
    json["name"] = name;
    // Unset optionals are left out, and fromStored reads a missing key as unset.
    if (thumbnailPath) json["thumbnailPath"] = *thumbnailPath;
    if (modifiedAt) json["modifiedAt"] = modifiedAt->toString(Qt::ISODateWithMs).toStdString();
    return json;
}

std::string RecentFileEntry::nameFromPath(const std::string& path) {
    auto name = lastComponent(path);
    auto dot = name.rfind('.');
    // "notes.tar.gz" becomes "notes.tar", while ".profile" has its dot at 0 and stays whole.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

RecentFileEntry RecentFileEntry::fromStored(const std::string& text) {
    const auto value = trimmed(text);
    // The fallback for everything below: the whole trimmed text as path. It also serves a real
    // path that happens to start with "{".
    RecentFileEntry bare{value, nameFromPath(value)};
    if (value.empty() || value.front() != '{') return bare;
    try {
        const auto json = Json::parse(value);
        // The contains check has to come first, since operator[] on a const JSON object must not
        // be given a missing key.
        if (!json.is_object() || !json.contains("path") || !json["path"].is_string()) return bare;
        RecentFileEntry entry;
        entry.path = json["path"].get<std::string>();
        if (json.contains("name")) {
            if (!json["name"].is_string()) return bare;
            entry.name = json["name"].get<std::string>();
        } else {
            entry.name = nameFromPath(entry.path);
        }
        if (json.contains("thumbnailPath")) {
            if (!json["thumbnailPath"].is_string()) return bare;
            entry.thumbnailPath = json["thumbnailPath"].get<std::string>();
        }
        // A wrong type for name or thumbnailPath rejects the JSON form, but a bad date costs only
        // the date.
        if (json.contains("modifiedAt") && json["modifiedAt"].is_string())
            entry.modifiedAt = lenientDate(json["modifiedAt"].get<std::string>());
        return entry;
    } catch (const std::exception&) {
        return bare;
    }
}

// An empty optional means "keep", so a field can't be emptied by passing nullopt; the clear flags
// do that, and they run last in order to win.
ProjectState ProjectState::copyWith(std::optional<std::string> filePath, std::optional<bool> isDirty,
                                    std::optional<QDateTime> lastSavedAt,
                                    std::optional<std::vector<RecentFileEntry>> recentFiles,
                                    std::optional<OpaqueValue> cloud, std::optional<std::string> deviceId,
                                    bool clearFilePath, bool clearCloud, bool clearDevice) const {
    auto copy = *this;
    if (filePath) copy.filePath = std::move(*filePath);
    if (isDirty) copy.isDirty = *isDirty;
    if (lastSavedAt) copy.lastSavedAt = *lastSavedAt;
    if (recentFiles) copy.recentFiles = std::move(*recentFiles);
    if (cloud) copy.cloud = std::move(*cloud);
    if (deviceId) copy.deviceId = std::move(*deviceId);
    if (clearFilePath) copy.filePath.reset();
    if (clearCloud) copy.cloud.reset();
    if (clearDevice) copy.deviceId.reset();
    return copy;
}

std::string projectFileDisplayName(const std::string& path) {
    auto name = lastComponent(path);
    static const std::string kExtension = ".tessaryn";
    // Removed once only: "a.tessaryn.tessaryn" becomes "a.tessaryn".
    if (endsWithIgnoringCase(name, kExtension)) name.resize(name.size() - kExtension.size());
    return name;
}

std::string ProjectState::displayName() const {
    if (!filePath || filePath->empty()) return "Untitled";
    return projectFileDisplayName(*filePath);
}

bool ProjectState::sameBinding(const ProjectState& other) const {
    // recentFiles is left out on purpose of the comparison in publish; cloud is compared by
    // pointer, not by content.
    return filePath == other.filePath && isDirty == other.isDirty && lastSavedAt == other.lastSavedAt &&
           cloud == other.cloud && deviceId == other.deviceId;
}

}  // namespace vd
