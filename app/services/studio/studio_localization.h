// A document's text in several languages: base and shown locale, the locales, per-locale
// overrides of text layers and per-layer flags. Written under the manifest's "localization".
#pragma once

#include "framework/values/json.h"
#include "services/studio/locale_layer_override.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vd {

// A map that keeps the order its entries were first put in; putting a key again replaces the
// value in place.
template <typename V>
using OrderedEntries = std::vector<std::pair<std::string, V>>;

template <typename V>
void putEntry(OrderedEntries<V>& entries, const std::string& key, V value) {
    for (auto& entry : entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries.emplace_back(key, std::move(value));
}

using LocaleOverrides = OrderedEntries<LocaleLayerOverride>;  // layer id → override

class StudioLocalization {
  public:
    StudioLocalization(std::string activeLocale, std::string baseLocale, std::vector<std::string> locales,
                       OrderedEntries<LocaleOverrides> overrides = {}, OrderedEntries<LocaleLayerMeta> meta = {});

    StudioLocalization copyWith(std::optional<std::string> activeLocale = std::nullopt,
                                std::optional<std::string> baseLocale = std::nullopt,
                                std::optional<std::vector<std::string>> locales = std::nullopt,
                                std::optional<OrderedEntries<LocaleLayerMeta>> meta = std::nullopt,
                                std::optional<OrderedEntries<LocaleOverrides>> overrides = std::nullopt) const;

    const std::string& baseLocale() const { return _baseLocale; }
    const std::string& activeLocale() const { return _activeLocale; }
    const std::vector<std::string>& locales() const { return _locales; }
    const OrderedEntries<LocaleOverrides>& overrides() const { return _overrides; }
    const OrderedEntries<LocaleLayerMeta>& meta() const { return _meta; }

    // Two locales or more.
    bool isLocalized() const { return _locales.size() >= 2; }

    // Equal when the compact JSON texts are: entry order counts, while locales without overrides
    // and layers whose flag is off do not.
    bool operator==(const StudioLocalization& other) const;
    size_t hash() const;

    // "baseLocale", "activeLocale", "locales", then "overrides" and "meta" when they hold anything.
    Json toJson() const;
    // None unless an object with text base and active locales, both among the text entries of a
    // "locales" list. Throws std::invalid_argument where an override's reader does.
    static std::optional<StudioLocalization> fromJson(const Json& value);

  private:
    std::string _baseLocale;
    std::string _activeLocale;
    std::vector<std::string> _locales;
    OrderedEntries<LocaleOverrides> _overrides;
    OrderedEntries<LocaleLayerMeta> _meta;
};

// The localisation with its layer identifiers replaced through idMap (old → new); identifiers
// without an entry stay. When two map to one, the later entry's value wins at the first's place.
StudioLocalization remapLocalizationIds(const StudioLocalization& localization,
                                        const std::map<std::string, std::string>& idMap);

}  // namespace vd
