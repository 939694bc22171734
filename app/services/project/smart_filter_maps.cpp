#include "services/project/smart_filter_maps.h"

#include "core/utils/sha1_hex.h"

#include "framework/logging/log.h"
#include "framework/threads/mutex.h"

#include <nlohmann/json.hpp>

namespace vd {
namespace {

struct HookHolder {
    Mutex mutex;
    SmartFilterMapHooks hooks GUARDED_BY(mutex);
    SmartFilterValuesChecker checker GUARDED_BY(mutex);
};

HookHolder& holder() {
    static HookHolder instance;
    return instance;
}

SmartFilterMapHooks hooks() {
    HookHolder& h = holder();
    MutexLock lock(h.mutex);
    return h.hooks;
}

// The digests a stored entry's "values" name.
std::vector<std::string> namedDigests(const Json& entry) {
    std::vector<std::string> digests;
    if (!entry.is_object()) return digests;
    const auto values = entry.find("values");
    if (values == entry.end() || !values->is_object()) return digests;
    for (const auto& [key, value] : values->items())
        if (value.is_string() && isFilterMapDigest(value.get<std::string>()))
            digests.push_back(value.get<std::string>());
    return digests;
}

}  // namespace

void setSmartFilterMapHooks(SmartFilterMapHooks newHooks) {
    HookHolder& h = holder();
    MutexLock lock(h.mutex);
    h.hooks = std::move(newHooks);
}

void setSmartFilterValuesChecker(SmartFilterValuesChecker checker) {
    HookHolder& h = holder();
    MutexLock lock(h.mutex);
    h.checker = std::move(checker);
}

SmartFilterValuesChecker smartFilterValuesChecker() {
    HookHolder& h = holder();
    MutexLock lock(h.mutex);
    return h.checker;
}

bool isFilterMapDigest(const std::string& text) {
    if (text.size() != 40) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string filterMapReference(const std::string& digest) {
    return "assets/filtermap_" + digest + ".png";
}

std::map<std::string, std::shared_ptr<const QByteArray>> loadSmartFilterMaps(const Json& entry,
                                                                             const AssetLoader& loadAsset) {
    std::map<std::string, std::shared_ptr<const QByteArray>> maps;
    const SmartFilterMapHooks installed = hooks();
    for (const std::string& digest : namedDigests(entry)) {
        if (maps.count(digest) != 0) continue;
        std::optional<QByteArray> bytes;
        try {
            bytes = loadAsset(filterMapReference(digest));
        } catch (const std::exception& error) {
            logWarning("project", "registerSmartFilterMaps: map " + digest + " not loaded - " + error.what());
            continue;
        }
        if (!bytes) continue;
        // A picture whose bytes do not match its name is not the one the entry asked for.
        if (sha1Hex(std::string_view(bytes->constData(), size_t(bytes->size()))) != digest) continue;
        if (installed.store) installed.store(digest, *bytes);
        maps.emplace(digest, std::make_shared<const QByteArray>(std::move(*bytes)));
    }
    return maps;
}

std::set<std::string> filterMapDigestsOf(const SmartFilterEntry& entry) {
    std::vector<std::string> digests = namedDigests(entry.toJson());
    return {std::make_move_iterator(digests.begin()), std::make_move_iterator(digests.end())};
}

LayerAssets smartFilterMapAssets(const std::vector<SmartFilterEntry>& entries) {
    LayerAssets assets;
    const SmartFilterMapHooks installed = hooks();
    for (const SmartFilterEntry& entry : entries) {
        for (const std::string& digest : namedDigests(entry.toJson())) {
            const std::string reference = filterMapReference(digest);
            if (assets.count(reference) != 0) continue;
            if (const auto it = entry.maps.find(digest); it != entry.maps.end()) {
                assets[reference] = *it->second;
            } else if (installed.lookup) {
                if (std::optional<QByteArray> bytes = installed.lookup(digest)) assets[reference] = std::move(*bytes);
            }
        }
    }
    return assets;
}

}  // namespace vd
