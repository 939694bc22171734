/*
 * Holds a document's locales with their layer overrides and translation flags, and converts them
 * to and from JSON. The JSON text is also the basis of equality and hash, so a change to toJson
 * changes which localisations count as equal. Reading checks the locale list before it goes on to
 * overrides and flags. Renaming layer ids builds new entry lists and passes them to copyWith,
 * leaving the source untouched.
 */
#include "services/studio/studio_localization.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace vd {

// Active locale comes before base locale, and both are strings, so swapped arguments still
// compile. Nothing is checked here: that both locales are listed is ensured by fromJson only.
StudioLocalization::StudioLocalization(std::string activeLocale, std::string baseLocale,
                                       std::vector<std::string> locales, OrderedEntries<LocaleOverrides> overrides,
                                       OrderedEntries<LocaleLayerMeta> meta)
    : _baseLocale(std::move(baseLocale)),
      _activeLocale(std::move(activeLocale)),
      _locales(std::move(locales)),
      _overrides(std::move(overrides)),
      _meta(std::move(meta)) {}

// An argument of nullopt keeps the current value, while an empty list that is passed replaces it.
// Note that meta comes before overrides here, the reverse of the constructor.
StudioLocalization StudioLocalization::copyWith(std::optional<std::string> activeLocale,
                                                std::optional<std::string> baseLocale,
                                                std::optional<std::vector<std::string>> locales,
                                                std::optional<OrderedEntries<LocaleLayerMeta>> meta,
                                                std::optional<OrderedEntries<LocaleOverrides>> overrides) const {
    return StudioLocalization(activeLocale.value_or(_activeLocale), baseLocale.value_or(_baseLocale),
                              locales.value_or(_locales), overrides.value_or(_overrides), meta.value_or(_meta));
}

bool StudioLocalization::operator==(const StudioLocalization& other) const {
    // Comparing the written form ignores what toJson leaves out: a locale without overrides or a
    // flag that is false makes no difference. Both sides are serialised in full, so this is costly
    // unless they are the same object.
    return this == &other || toJson().dump() == other.toJson().dump();
}

size_t StudioLocalization::hash() const {
    // Hashes the same text that equality compares, so equal localisations get equal hashes.
    return std::hash<std::string>{}(toJson().dump());
}

Json StudioLocalization::toJson() const {
    Json json = Json::object();
    json["baseLocale"] = _baseLocale;
    json["activeLocale"] = _activeLocale;
    json["locales"] = _locales;
    Json overrides = Json::object();
    for (const auto& [locale, layers] : _overrides) {
        if (layers.empty()) continue;
        Json perLayer = Json::object();
        for (const auto& [layerId, override] : layers) perLayer[layerId] = override.toJson();
        overrides[locale] = std::move(perLayer);
    }
    if (!overrides.empty()) json["overrides"] = std::move(overrides);
    Json meta = Json::object();
    for (const auto& [layerId, flags] : _meta) {
        // False is the default, so only layers marked as not to be translated are stored.
        if (flags.doNotTranslate) meta[layerId] = flags.toJson();
    }
    if (!meta.empty()) json["meta"] = std::move(meta);
    return json;
}

// Returns none when the base locale, active locale or locale list is missing or mistyped. Faulty
// overrides and flags are mostly skipped, but an exception from LocaleLayerOverride::fromJson
// passes through to the caller.
std::optional<StudioLocalization> StudioLocalization::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    auto base = value.find("baseLocale");
    auto active = value.find("activeLocale");
    auto list = value.find("locales");
    if (base == value.end() || !base->is_string() || active == value.end() || !active->is_string() ||
        list == value.end() || !list->is_array())
        return std::nullopt;
    std::vector<std::string> locales;
    // Elements that are not text are dropped, and the membership test below sees only what is
    // left.
    for (const Json& element : *list)
        if (element.is_string()) locales.push_back(element.get<std::string>());
    const std::string baseLocale = base->get<std::string>();
    const std::string activeLocale = active->get<std::string>();
    auto listed = [&locales](const std::string& locale) {
        return std::find(locales.begin(), locales.end(), locale) != locales.end();
    };
    // With locales "en" and "de", an active locale "fr" rejects the whole localisation.
    if (!listed(baseLocale) || !listed(activeLocale)) return std::nullopt;

    OrderedEntries<LocaleOverrides> overrides;
    if (auto object = value.find("overrides"); object != value.end() && object->is_object()) {
        for (auto locale = object->begin(); locale != object->end(); ++locale) {
            if (!locale->is_object()) continue;
            LocaleOverrides layers;
            for (auto layer = locale->begin(); layer != locale->end(); ++layer) {
                if (std::optional<LocaleLayerOverride> override = LocaleLayerOverride::fromJson(layer.value()))
                    layers.emplace_back(layer.key(), std::move(*override));  // object keys are unique
            }
            // A locale whose layers were all skipped is still added with an empty list; toJson
            // leaves it out again.
            overrides.emplace_back(locale.key(), std::move(layers));
        }
    }
    OrderedEntries<LocaleLayerMeta> meta;
    if (auto object = value.find("meta"); object != value.end() && object->is_object()) {
        for (auto layer = object->begin(); layer != object->end(); ++layer) {
            if (!layer->is_object()) continue;
            auto flag = layer->find("doNotTranslate");
            // A flag that is missing or not a boolean reads as false, and the entry is kept in
            // memory.
            meta.emplace_back(layer.key(),
                              LocaleLayerMeta{flag != layer->end() && flag->is_boolean() && flag->get<bool>()});
        }
    }
    return StudioLocalization(activeLocale, baseLocale, std::move(locales), std::move(overrides), std::move(meta));
}

namespace {

// Renames the ids of an ordered list and leaves ids without a mapping as they are. If two ids end
// up the same, the first one's place and the last one's value win: with a and b both mapped to x,
// [a:1, c:2, b:3] becomes [x:3, c:2].
template <typename V>
OrderedEntries<V> remapped(const OrderedEntries<V>& entries, const std::map<std::string, std::string>& idMap) {
    OrderedEntries<V> out;
    out.reserve(entries.size());
    std::unordered_map<std::string, size_t> placeOf;  // keeps a file with many layers linear
    for (const auto& [id, value] : entries) {
        // Each id is looked up once and the result is not mapped again, so a map that swaps two
        // ids works.
        auto found = idMap.find(id);
        const std::string& key = found == idMap.end() ? id : found->second;
        // out.size() is the index the new entry will get, so it has to be recorded before the
        // entry is appended.
        auto [place, added] = placeOf.emplace(key, out.size());
        if (added)
            out.emplace_back(key, value);
        else
            out[place->second].second = value;
    }
    return out;
}

}  // namespace

// Layer ids occur inside each locale's overrides and in the flags, so both are renamed with the
// same map; the locale names and the list of locales stay as they are.
StudioLocalization remapLocalizationIds(const StudioLocalization& localization,
                                        const std::map<std::string, std::string>& idMap) {
    OrderedEntries<LocaleOverrides> overrides;
    overrides.reserve(localization.overrides().size());
    for (const auto& [locale, layers] : localization.overrides())
        overrides.emplace_back(locale, remapped(layers, idMap));
    return localization.copyWith(std::nullopt, std::nullopt, std::nullopt, remapped(localization.meta(), idMap),
                                 std::move(overrides));
}

}  // namespace vd
