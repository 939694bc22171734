/*
 * Stores one JSON object per file, with the previous contents beside it as a .bak copy and an
 * older preference value as a legacy source. A read tries the file, then the backup, and turns to
 * the legacy value only when neither exists. _loaded links reading to writing: until a read has
 * succeeded or replace has been called, writes and clears are refused, so data that could not be
 * read is not overwritten. A write first rotates the current file into the backup, then replaces
 * the file.
 */
#include "framework/storage/json_file_store.h"

#include "framework/io/atomic_file_write.h"
#include "framework/io/link_target.h"
#include "framework/io/own_file_read.h"
#include "framework/logging/log.h"
#include "framework/prefs/preference_store.h"
#include "framework/prefs/set_aside_files.h"
#include "framework/storage/app_data_directory.h"
#include "framework/values/json_nesting.h"

#include <QCoroTimer>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace vd {

namespace fs = std::filesystem;

namespace {

// Deeper than any library the program writes; parsing and copying recurse once per level.
constexpr int kMaxNesting = 64;

// Writes of every store not finished yet; UI thread only.
int& writesInFlight() {
    // One count shared by all stores, which is what lets settle wait for every one of them.
    static int count = 0;
    return count;
}

// Counts a write for as long as this object lives, so the count also drops when the write throws.
struct InFlight {
    InFlight() { ++writesInFlight(); }
    ~InFlight() { --writesInFlight(); }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
};

fs::path withSuffix(fs::path path, const char* suffix) {
    // Appends to the name without a separator: library.json becomes library.json.bak, where /=
    // would give a child path.
    path += suffix;
    return path;
}

// Folder and file names are single path components: a name from elsewhere (an asset type of
// an online listing) must not reach outside the application data directory.
const std::string& checkedName(const std::string& name) {
    // The name must be a single component: "a/b", "a\b" and ".." are refused, while "a..b" passes.
    // A NUL is refused because system calls would end the path there.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
        name.find('\0') != std::string::npos)
        throw std::invalid_argument("not a plain file name: " + name);
    return name;
}

// A state file the user keeps elsewhere behind a link (a dotfiles folder) stays linked, as the
// settings file and project files do: the file the link ends at is replaced, beside itself.
void writeThroughLinks(const fs::path& file, std::string_view bytes) {
    writeFileAtomically(linkTarget(file), bytes);
}

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

}  // namespace

JsonFileStore::JsonFileStore(std::string folder, std::string fileName, PreferenceStore* preferences,
                             std::string legacyKey, LegacyReader legacyReader)
    : _folder(std::move(folder)),
      _fileName(std::move(fileName)),
      _preferences(preferences),
      _legacyKey(std::move(legacyKey)),
      _legacyReader(std::move(legacyReader)) {
    // The members are checked, since the parameters have already been moved from.
    checkedName(_folder);
    checkedName(_fileName);
}

JsonFileStore JsonFileStore::legacyJsonList(std::string folder, std::string fileName, PreferenceStore* preferences,
                                            std::string legacyKey, std::string listKey) {
    // Wraps a bare list into the object form the store expects: with listKey "items", the text
    // [1,2] becomes {"items":[1,2]}. Malformed text or a value that is not a list throws, which
    // legacy catches and reports as a failed read.
    LegacyReader reader = [legacyKey, listKey](const PreferenceStore& prefs) -> std::optional<Json> {
        const std::optional<std::string> text = prefs.getString(legacyKey);
        if (!text || text->empty()) return std::nullopt;
        Json list = Json::parse(*text);
        if (!list.is_array()) throw std::runtime_error(legacyKey + " is not a list");
        Json object = Json::object();
        object[listKey] = std::move(list);
        return object;
    };
    return JsonFileStore(std::move(folder), std::move(fileName), preferences, legacyKey, std::move(reader));
}

fs::path JsonFileStore::filePath() const {
    return AppDataDirectory::resolveNow() / _folder / _fileName;
}

// The flag tells "nothing there" from "could not be read": no value with true means there is no
// legacy data, no value with false means that some exists but failed. readNow allows later writes
// only in the first case.
std::pair<std::optional<Json>, bool> JsonFileStore::legacy() const {
    if (!hasLegacy()) return {std::nullopt, true};
    try {
        if (!_preferences) return {std::nullopt, true};
        if (_legacyReader) return {_legacyReader(*_preferences), true};
        const std::optional<std::string> text = _preferences->getString(_legacyKey);
        if (!text || text->empty()) return {std::nullopt, true};
        Json value = Json::parse(*text);
        if (!value.is_object()) throw std::runtime_error(_legacyKey + " is not an object");
        return {std::move(value), true};
    } catch (const std::exception& error) {
        logDebug(_fileName, std::string("the legacy copy could not be read (") + error.what() + ") - left alone");
        return {std::nullopt, false};
    }
}

std::optional<Json> JsonFileStore::parseCopy(const fs::path& path, const OwnFileRead& copy) const {
    try {
        if (copy.status != OwnFileStatus::sound) throw std::runtime_error(copy.problem);
        // A blank file holds no object, so readNow goes on to the next copy. It still counts as
        // existing, which keeps the legacy value from being used.
        if (isBlank(copy.bytes)) return std::nullopt;
        // Checked on the raw bytes before parsing, because the parser itself would recurse into
        // the nesting.
        if (!jsonNestingWithin(copy.bytes, kMaxNesting)) throw std::runtime_error("the JSON nests too deeply");
        Json value = Json::parse(copy.bytes);
        if (!value.is_object()) throw std::runtime_error("the top level is not a JSON object");
        return value;
    } catch (const std::exception& error) {
        logDebug(_fileName, path.string() + ": " + error.what());
        return std::nullopt;
    }
}

JsonStoreRead JsonFileStore::readNow() {
    fs::path file;
    try {
        file = filePath();
    } catch (const std::exception& error) {
        logDebug(_fileName, std::string("cannot reach Application Support (") + error.what() + ")");
        // The legacy value can be shown, but _loaded is not set, as nobody has seen what the
        // unreachable folder holds.
        return {legacy().first, true, false};
    }
    bool anyExists = false;
    // The order matters: the backup is one write older and is used only when the main file gives
    // no value.
    for (const fs::path& copy : {file, withSuffix(file, ".bak")}) {
        if (!fs::exists(copy)) continue;
        const OwnFileRead read = readOwnFile(copy, kMaxStateFileBytes, _fileName);
        // Recorded before the skip below, so that files set aside are noted too.
        SetAsideFiles::recordRead(SetAsideFileKind::library, copy, read);
        // Out of the way now, as if it had never been there.
        if (read.status == OwnFileStatus::setAside) continue;
        anyExists = true;
        if (std::optional<Json> value = parseCopy(copy, read)) {
            // A value from the backup also unlocks writing, since it is the best copy left.
            _loaded = true;
            return {std::move(value), false, true};
        }
        logDebug(_fileName, copy.string() + " is unreadable - trying the next copy");
    }
    if (!anyExists) {
        auto [value, ok] = legacy();
        // Leaves _loaded unset, so a later write cannot put new data in front of a legacy value
        // that failed to parse.
        if (!ok) return {std::nullopt, true, false};
        // Nothing stored anywhere is a successful read too; a first start must be able to write.
        _loaded = true;
        const bool fromLegacy = value.has_value();
        return {std::move(value), fromLegacy, true};
    }
    logDebug(_fileName, "every copy is unreadable - leaving them untouched");
    return {std::nullopt, false, false};
}

Task<JsonStoreRead> JsonFileStore::read() {
    co_return readNow();
}

void JsonFileStore::writeNow(const Json& json) {
    if (!_loaded) {
        logDebug(_fileName, "not read yet - refusing to overwrite what is on disk");
        return;
    }
    // Serialised and measured before any file is touched, so a failure at this stage leaves both
    // copies as they were.
    const std::string text = json.dump();
    // What is written must read back: a file past the cap would be set aside at the next start.
    if (static_cast<std::int64_t>(text.size()) > kMaxStateFileBytes)
        throw std::length_error(_fileName + ": " + std::to_string(text.size()) + " bytes are more than the " +
                                std::to_string(kMaxStateFileBytes) + " a state file may hold - not written");
    const fs::path file = filePath();
    fs::create_directories(file.parent_path());
    if (fs::exists(file)) {
        // The backup is replaced in one rename too, so a crash never leaves it half written. A
        // file that fails a check is set aside instead, so nothing is lost either way.
        const OwnFileRead current = readOwnFile(file, kMaxStateFileBytes, _fileName);
        try {
            if (current.status == OwnFileStatus::unreadable) throw std::runtime_error(current.problem);
            // Only contents that passed the read checks become the backup; otherwise a damaged
            // file would push out the last good copy.
            if (current.status == OwnFileStatus::sound) writeThroughLinks(withSuffix(file, ".bak"), current.bytes);
        } catch (const std::exception& error) {
            logDebug(_fileName, std::string("could not rotate the backup: ") + error.what());
        }
    }
    // Comes after the rotation, which needs the old contents still in place. If this write throws,
    // the error reaches the caller.
    writeThroughLinks(file, text);
}

Task<void> JsonFileStore::write(Json json) {
    InFlight inFlight;
    writeNow(json);
    co_return;
}

Task<void> JsonFileStore::replace(Json json) {
    InFlight inFlight;
    // The caller means to discard what is on disk, so the guard in writeNow is lifted without a
    // read, and stays lifted for later writes.
    _loaded = true;
    writeNow(json);
    co_return;
}

void JsonFileStore::clearNow() {
    if (!_loaded) {
        logDebug(_fileName, "not read yet - refusing to delete what is on disk");
        return;
    }
    const fs::path file = filePath();
    for (const fs::path& copy : {file, withSuffix(file, ".bak")}) {
        // Each copy has its own try, so failing to delete one does not keep the other.
        try {
            if (fs::exists(copy)) fs::remove(copy);
        } catch (const std::exception& error) {
            logDebug(_fileName, "could not delete " + copy.string() + ": " + error.what());
        }
    }
    // With both files gone, the next read would turn to the legacy value and bring the cleared
    // data back.
    if (_preferences && !_legacyKey.empty()) _preferences->remove(_legacyKey);
}

Task<void> JsonFileStore::clear() {
    clearNow();
    co_return;
}

Task<fs::path> JsonFileStore::assetDirectory() {
    co_return createdDirectory(AppDataDirectory::resolveNow() / _folder);
}

Task<void> JsonFileStore::settle() {
    using namespace std::chrono_literals;
    // Polls about once a millisecond. Awaiting the timer returns control to the event loop, so
    // pending writes can finish; the count is checked again afterwards because new ones may have
    // begun.
    while (writesInFlight() > 0) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(1ms);
        co_await timer;
    }
}

}  // namespace vd
