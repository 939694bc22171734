/*
 * Keeps a list of path and label pairs in insertion order and filters it down to the labels worth
 * keeping for a given set of icons. Both the constructor and the filter add entries through `set`,
 * which keeps each path unique; equality and hashing rely on that.
 */
#include "services/showcase/timeline/showcase_decoy_names.h"

#include "framework/values/hash_combine.h"
#include "services/showcase/timeline/showcase_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace vd {

ShowcaseDecoyNames::ShowcaseDecoyNames(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) set(entry.first, entry.second);
}

std::optional<std::string> ShowcaseDecoyNames::labelOf(const std::string& path) const {
    for (const Entry& entry : _entries) {
        if (entry.first == path) return entry.second;
    }
    return std::nullopt;
}

// Linear search keeps one entry per path: a repeated path gets the new label but stays at its old
// position.
void ShowcaseDecoyNames::set(std::string path, std::string label) {
    for (Entry& entry : _entries) {
        if (entry.first == path) {
            entry.second = std::move(label);
            return;
        }
    }
    _entries.emplace_back(std::move(path), std::move(label));
}

bool ShowcaseDecoyNames::operator==(const ShowcaseDecoyNames& other) const {
    if (_entries.size() != other._entries.size()) return false;
    // Equal sizes and unique paths make a one-way check enough. A path missing from `other` yields
    // nullopt, which never equals a label.
    return std::all_of(_entries.begin(), _entries.end(),
                       [&](const Entry& entry) { return other.labelOf(entry.first) == entry.second; });
}

size_t ShowcaseDecoyNames::hash() const {
    // A sum does not depend on the order of the entries.
    size_t sum = 0;
    for (const Entry& entry : _entries)
        sum += hashCombine(std::hash<std::string>{}(entry.first), std::hash<std::string>{}(entry.second));
    return hashCombine(_entries.size(), sum);
}

Json ShowcaseDecoyNames::toJson() const {
    Json json = Json::object();
    for (const Entry& entry : _entries) json[entry.first] = entry.second;
    return json;
}

ShowcaseDecoyNames showcaseDecoyNamesFor(const std::vector<std::string>& icons, const ShowcaseDecoyNames& names) {
    ShowcaseDecoyNames kept;
    // The result follows the order of `names`, not of `icons`.
    for (const auto& [path, label] : names.entries()) {
        std::string trimmed = showcaseTrimWhiteSpace(label);
        // Tested after trimming, so a label of spaces alone is dropped too.
        if (trimmed.empty()) continue;
        if (std::find(icons.begin(), icons.end(), path) == icons.end()) continue;
        // Trimmed again after the cut: a label cut just after a space reads back the same.
        kept.set(path, showcaseTrimWhiteSpace(showcaseFirstCodePoints(trimmed, 24)));
    }
    return kept;
}

}  // namespace vd
