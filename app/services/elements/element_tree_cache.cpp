#include "services/elements/element_tree_cache.h"

#include "core/l10n/language_scoped_file_name.h"
#include "core/utils/sha1_hex.h"
#include "framework/io/atomic_file_write.h"
#include "framework/io/outside_file.h"
#include "framework/logging/log.h"
#include "framework/values/json_nesting.h"
#include "framework/storage/app_data_directory.h"

#include <nlohmann/json.hpp>

#include <variant>

namespace vd {

namespace fs = std::filesystem;

namespace {

// A cache file is a few kilobytes; anything far larger is not one of ours.
constexpr std::int64_t kMaxFileBytes = 4 * 1024 * 1024;

}  // namespace

ElementTreeCache::ElementTreeCache(std::optional<fs::path> folder) : _given(std::move(folder)) {}

std::optional<fs::path> ElementTreeCache::folder() {
    if (_folder) return _folder;
    try {
        fs::path made = _given ? *_given : AppDataDirectory::resolveNow() / "elements" / "tree";
        fs::create_directories(made);
        _folder = std::move(made);
    } catch (const std::exception& error) {
        logDebug("[elements]", std::string("element tree cache unavailable: ") + error.what());
    }
    return _folder;
}

std::string ElementTreeCache::fileName(const std::string& kind, const std::string& key,
                                       const std::string& language) const {
    return languageScopedFileName(kind + "-" + sha1Hex(key).substr(0, 16) + ".json", language);
}

std::optional<Json> ElementTreeCache::read(const std::string& kind, const std::string& key,
                                           const std::string& language) {
    const std::optional<fs::path> base = folder();
    if (!base) return std::nullopt;
    try {
        const fs::path file = *base / fileName(kind, key, language);
        // Only a file of its own (no link) within the cap; anything else is a miss, replaced by the
        // next write.
        if (!fs::is_regular_file(fs::symlink_status(file))) return std::nullopt;
        OutsideFileOpen opened = openOutsideFile(fs::absolute(file), kMaxFileBytes);
        if (!std::holds_alternative<OutsideFile>(opened)) return std::nullopt;
        const std::string bytes = std::get<OutsideFile>(opened).readAll();
        if (!jsonNestingWithin(bytes, 64)) return std::nullopt;
        Json map = Json::parse(bytes, nullptr, false);
        if (!map.is_object()) return std::nullopt;
        return map;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void ElementTreeCache::write(const std::string& kind, const std::string& key, const std::string& language,
                             const Json& map) {
    const std::optional<fs::path> base = folder();
    if (!base) return;
    try {
        // Atomically: a failed write leaves neither a half file nor its temporary behind.
        writeFileAtomically(*base / fileName(kind, key, language), map.dump());
    } catch (const std::exception& error) {
        logDebug("[elements]", std::string("element tree cache write failed: ") + error.what());
    }
}

}  // namespace vd
