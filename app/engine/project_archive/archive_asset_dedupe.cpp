/*
 * Decides which payloads get an entry of their own and records the others as aliases. Names go
 * through admit or admitSameAs first; rewrite then replaces the aliases in the JSON, so it must
 * run after all of them.
 */
#include "engine/project_archive/archive_asset_dedupe.h"

#include <nlohmann/json.hpp>

namespace vd {

bool ArchiveAssetDedupe::admit(const std::string& name, const std::string& bytes) {
    auto& bucket = _byLength[bytes.size()];
    for (const auto& [kept, keptBytes] : bucket) {
        // Comparing addresses first spares a full comparison when the same buffer comes again.
        if (keptBytes == &bytes || *keptBytes == bytes) {
            _aliases.emplace(name, kept);
            return false;
        }
    }
    // The caller's payload outlives the save, so a pointer spares a copy of every picture.
    bucket.emplace_back(name, &bytes);
    return true;
}

void ArchiveAssetDedupe::admitSameAs(const std::string& name, const std::string& earlier) {
    const auto alias = _aliases.find(earlier);
    // Aliases are resolved to the kept entry at once, because rewrite looks a name up a single
    // time and follows no chain.
    _aliases.emplace(name, alias == _aliases.end() ? earlier : alias->second);
}

Json ArchiveAssetDedupe::rewrite(const Json& value) const {
    if (value.is_string()) {
        const auto alias = _aliases.find(value.get_ref<const std::string&>());
        return alias == _aliases.end() ? value : Json(alias->second);
    }
    if (value.is_object()) {
        Json out = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = rewrite(it.value());
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& element : value) out.push_back(rewrite(element));
        return out;
    }
    return value;
}

}  // namespace vd
