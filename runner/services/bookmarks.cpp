/*
 * Makes, checks and counts bookmark texts for the channel. A path is looked up and packed into a
 * text; a text coming back is unpacked, checked field by field and looked up again before it is
 * resolved or opened. Resolving keeps no state, while opening and closing share one locked table
 * of counts. That table is keyed by the exact text, so access must be stopped with the same text
 * it was started with, even if resolving has since handed out a renewed one.
 */
#include "runner/services/bookmarks.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_table.h"
#include "framework/logging/log.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace vd {

namespace {

constexpr auto kTag = "Bookmarks";
// Far above any path record; longer texts are not bookmarks and are not decoded.
constexpr size_t kMaxBookmarkLength = 16 * 1024;

// The casts store both numbers as unsigned, the only number type decode accepts. The JSON object
// sorts its keys, so the same path and identity give the same text and therefore the same key in
// the open table.
std::string encodeRecord(const std::string& path, const struct stat& info) {
    nlohmann::json record = {
        {"path", path}, {"device", static_cast<uint64_t>(info.st_dev)}, {"inode", static_cast<uint64_t>(info.st_ino)}};
    const std::string text = record.dump();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size())).toBase64().toStdString();
}

}  // namespace

// Guards the open table; startAccess, stopAccess and openCount take it.
std::mutex Bookmarks::_lock;
// Bookmark text to its number of open accesses. A stored count is at least 1, as the entry goes
// with its last access.
std::map<std::string, int64_t> Bookmarks::_open;

void Bookmarks::registerChannel(BinaryMessenger& messenger) {
    MethodChannel(messenger, channels::kBookmarks)
        .setMethodCallHandler(methodTable({
            {"create",
             [](const EncodableValue& arguments, const MethodResult& result) {
                 const std::string* path = MethodArguments(arguments).getString("path");
                 const auto bookmark = path && !path->empty() ? create(*path) : std::nullopt;
                 result.success(bookmark ? EncodableValue(*bookmark) : EncodableValue());
             }},
            {"resolve",
             [](const EncodableValue& arguments, const MethodResult& result) {
                 result.success(resolve(MethodArguments(arguments).getString("data")));
             }},
            {"startAccess",
             [](const EncodableValue& arguments, const MethodResult& result) {
                 result.success(startAccess(MethodArguments(arguments).getString("data")));
             }},
            {"stopAccess",
             [](const EncodableValue& arguments, const MethodResult& result) {
                 stopAccess(MethodArguments(arguments).getString("data"));
                 result.success();
             }},
        }));
}

std::optional<std::string> Bookmarks::create(const std::string& path) {
    struct stat info {};
    // c_str() ends at the first NUL, so a path holding one would look up a shorter name. stat
    // follows symbolic links, so the identity recorded is the target's.
    if (path.find('\0') != std::string::npos || stat(path.c_str(), &info) != 0) {
        logDebug(kTag, "create failed for " + path + ": " + std::strerror(errno ? errno : EINVAL));
        return std::nullopt;
    }
    return encodeRecord(path, info);
}

// The text comes from the caller, so nothing in it is assumed: size, Base64, JSON and the type of
// each field are checked, and a failure at any stage reads as no record.
std::optional<Bookmarks::Record> Bookmarks::decode(const std::string& data) {
    if (data.empty() || data.size() > kMaxBookmarkLength) return std::nullopt;
    // Aborting on a bad character matters, as the default decoding would skip it and accept a
    // damaged text.
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromStdString(data), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    // With exceptions turned off, a parse failure gives a discarded value, which the object test
    // below turns away.
    const nlohmann::json record = nlohmann::json::parse(decoded.decoded.begin(), decoded.decoded.end(), nullptr, false);
    if (!record.is_object()) return std::nullopt;
    const auto path = record.find("path");
    const auto device = record.find("device");
    const auto inode = record.find("inode");
    if (path == record.end() || !path->is_string() || device == record.end() || !device->is_number_unsigned() ||
        inode == record.end() || !inode->is_number_unsigned())
        return std::nullopt;
    return Record{path->get<std::string>(), device->get<uint64_t>(), inode->get<uint64_t>()};
}

std::optional<Bookmarks::Resolved> Bookmarks::resolveRecord(const Record& record) {
    struct stat info {};
    if (record.path.find('\0') != std::string::npos || stat(record.path.c_str(), &info) != 0) {
        logDebug(kTag, std::string("resolve failed: ") + std::strerror(errno ? errno : EINVAL));
        return std::nullopt;
    }
    // If a file recorded with inode 42 is replaced by one with inode 57 at the same path, the
    // record still resolves but is stale. A file moved elsewhere is not followed.
    const bool stale =
        static_cast<uint64_t>(info.st_dev) != record.device || static_cast<uint64_t>(info.st_ino) != record.inode;
    return Resolved{record.path, stale};
}

EncodableValue Bookmarks::resolve(const std::string* data) {
    if (!data) return {};
    const auto record = decode(*data);
    if (!record) return {};
    const auto resolved = resolveRecord(*record);
    if (!resolved) return {};
    EncodableMap answer{{"path", resolved->path}};
    if (resolved->stale) {
        logDebug(kTag, "stale bookmark for " + resolved->path + " \u2014 refreshing");
        // This looks the path up a second time, so the file may have vanished since; the answer
        // then carries the path without new data.
        if (auto renewed = create(resolved->path))
            answer.set("data", *renewed);
        else
            logDebug(kTag, "could not refresh stale bookmark: " + resolved->path + " is gone");
    }
    return answer;
}

bool Bookmarks::startAccess(const std::string* data) {
    if (!data) return false;
    // Held through the lookup as well, so two first starts of one text cannot both find it closed.
    std::lock_guard lock(_lock);
    // A text that is already open is counted without looking at the file again.
    if (auto open = _open.find(*data); open != _open.end()) {
        ++open->second;
        return true;
    }
    const auto record = decode(*data);
    // A stale bookmark can be opened too; only one that does not resolve is refused.
    if (!record || !resolveRecord(*record)) return false;
    _open.emplace(*data, 1);
    return true;
}

void Bookmarks::stopAccess(const std::string* data) {
    if (!data) return;
    std::lock_guard lock(_lock);
    const auto open = _open.find(*data);
    if (open == _open.end()) return;
    // Two accesses drop to one; the last one removes the entry. A stop without a matching start
    // has already returned above.
    if (open->second < 2)
        _open.erase(open);
    else
        --open->second;
}

int64_t Bookmarks::openCount(const std::string& data) {
    std::lock_guard lock(_lock);
    // find leaves the table alone, where operator[] would add an entry of 0.
    const auto open = _open.find(data);
    return open == _open.end() ? 0 : open->second;
}

}  // namespace vd
