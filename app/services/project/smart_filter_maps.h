// The map pictures smart filters name by SHA-1 digest, as archive entries
// "assets/filtermap_<digest>.png". The filter map store installs its two hooks when it starts;
// until then entries carry the pictures they were read with, so a save still writes them.
#pragma once

#include "layers/smart_object/smart_filter_entry.h"
#include "services/project/layer_codec.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vd {

struct SmartFilterMapHooks {
    // Receives each picture found in an archive whose bytes match the digest it is named by.
    std::function<void(const std::string& digest, const QByteArray& bytes)> store;
    // The stored picture of a digest, or none.
    std::function<std::optional<QByteArray>(const std::string& digest)> lookup;
};
void setSmartFilterMapHooks(SmartFilterMapHooks hooks);

// Checks a filter entry's stored values against its filter's declaration, `mapHeld` answering
// whether a map picture is at hand: the values in their canonical stored form, or none when the
// filter is unknown or the values do not check. Installed at start-up by the filter engine;
// until then no filter entry checks, and every one is kept as read.
using SmartFilterValuesChecker = std::function<std::optional<Json>(
    const std::string& specId, const Json& values, const std::function<bool(std::string_view digest)>& mapHeld)>;
void setSmartFilterValuesChecker(SmartFilterValuesChecker checker);
SmartFilterValuesChecker smartFilterValuesChecker();

// True for 40 lower-case hexadecimal digits.
bool isFilterMapDigest(const std::string& text);
std::string filterMapReference(const std::string& digest);

// The pictures a stored entry's "values" name, loaded from the archive and kept only when their
// bytes hash to their name; each is also handed to the store hook.
std::map<std::string, std::shared_ptr<const QByteArray>> loadSmartFilterMaps(const Json& entry,
                                                                             const AssetLoader& loadAsset);
// The digests of the maps the entry's values name.
std::set<std::string> filterMapDigestsOf(const SmartFilterEntry& entry);
// The archive entries of the maps the entries name, each once: from the entry itself, else the store.
LayerAssets smartFilterMapAssets(const std::vector<SmartFilterEntry>& entries);

}  // namespace vd
