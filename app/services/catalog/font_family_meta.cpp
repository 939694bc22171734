/*
 * Converts font family records between catalog JSON and typed values. Reading is lenient: a family
 * needs an id, a family name and at least one face, and everything else falls back to a default or
 * is skipped item by item. Enum values travel as names, through tables indexed by the enumerator's
 * number. Writing mostly leaves out what reading would restore as the default. Faces are kept
 * sorted by weight, which the derived weight list depends on.
 */
#include "services/catalog/font_family_meta.h"

#include "framework/values/hash_combine.h"
#include "services/catalog/catalog_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <iterator>

namespace vd {
namespace {

// In these tables a name's position is its enumerator's numeric value, and casts go both ways
// without a check. Adding or moving a name needs the same change in the enum.
constexpr std::array kProviderNames{"vendored", "google", "fontshare", "fontsource"};
constexpr std::array kCategoryNames{"sans", "serif", "display", "script", "handwriting", "mono", "unknown"};
constexpr std::array kRoleNames{"headline", "body", "accent", "logo", "code"};
constexpr std::array kSetNames{"template", "brand", "combo", "appicon", "wordmark", "shelf", "kit"};

// The index of the name in the table, or none.
template <size_t N>
std::optional<size_t> indexOfName(const std::array<const char*, N>& names, const std::string& name) {
    // The match is exact and case-sensitive, so "Serif" is not found in a table that holds
    // "serif".
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return i;
    return std::nullopt;
}

template <typename E, size_t N>
Json namesOf(const std::vector<E>& values, const std::array<const char*, N>& names) {
    Json list = Json::array();
    for (const E value : values) list.push_back(names[static_cast<size_t>(value)]);
    return list;
}

std::vector<FontFaceMeta> readFaces(const Json& faces) {
    std::vector<FontFaceMeta> read;
    if (!faces.is_array()) return read;
    for (const Json& element : faces) {
        if (!element.is_object()) continue;
        const std::optional<FontFaceMeta> face = FontFaceMeta::fromJson(element);
        // Unusable faces and repeats are skipped one by one, so one bad entry does not cost the
        // family its other faces.
        if (face && std::find(read.begin(), read.end(), *face) == read.end()) read.push_back(*face);
    }
    return read;
}

// Leaves an empty list out; catalogStringList reads the absent member back as an empty list.
void putList(Json& json, const char* key, const std::vector<std::string>& list) {
    if (!list.empty()) json[key] = list;
}

}  // namespace

size_t FontFaceMeta::hash() const {
    return hashCombine(std::hash<int64_t>{}(weight), static_cast<size_t>(style));
}

std::string FontFaceMeta::text() const {
    // For example, weight 700 in italic gives "700/italic".
    return std::to_string(weight) + (style == FontStyleAxis::italic ? "/italic" : "/normal");
}

Json FontFaceMeta::toJson() const {
    Json json = Json::object();
    json["weight"] = weight;
    // Normal is not written, because fromJson takes a missing style as normal.
    if (style == FontStyleAxis::italic) json["style"] = "italic";
    return json;
}

std::optional<FontFaceMeta> FontFaceMeta::fromJson(const Json& value) {
    const std::optional<int64_t> weight = catalogInt(catalogMember(value, "weight"));
    // The weight has already been rounded here, so 0.4 becomes 0 and is refused, while 399.6
    // becomes 400.
    if (!weight || *weight <= 0) return std::nullopt;
    const Json& styleValue = catalogMember(value, "style");
    FontStyleAxis style = FontStyleAxis::normal;
    // Only a missing or null style means normal. A style of the wrong type gives no name, which
    // compares unequal to "normal" and so rejects the face, as an unknown name does.
    if (!styleValue.is_null()) {
        const std::optional<std::string> name = catalogString(styleValue);
        if (name == "italic")
            style = FontStyleAxis::italic;
        else if (name != "normal")
            return std::nullopt;
    }
    return FontFaceMeta{*weight, style};
}

std::vector<int64_t> FontFamilyMeta::weights() const {
    std::vector<int64_t> list;
    for (const FontFaceMeta& face : faces) list.push_back(face.weight);
    // Removes neighbouring repeats only, so it relies on the faces being sorted by weight. Faces
    // 400 normal, 400 italic and 700 normal give 400, 700.
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

Json FontFamilyMeta::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["family"] = family;
    json["label"] = label;
    json["provider"] = kProviderNames[static_cast<size_t>(provider)];
    if (googleFontId) json["googleFontId"] = *googleFontId;
    json["category"] = kCategoryNames[static_cast<size_t>(category)];
    putList(json, "moods", moods);
    if (moodLine) json["moodLine"] = *moodLine;
    if (!roles.empty()) json["roles"] = namesOf(roles, kRoleNames);
    if (vietnamese) json["vietnamese"] = true;
    // Written only when the source listed faces; otherwise the weights below are enough to rebuild
    // the normal faces.
    if (explicitFaces) {
        Json list = Json::array();
        for (const FontFaceMeta& face : faces) list.push_back(face.toJson());
        json["faces"] = std::move(list);
    }
    // Derived from the faces and always written, even next to an explicit face list.
    json["weights"] = weights();
    if (license) json["license"] = *license;
    if (!sets.empty()) json["sets"] = namesOf(sets, kSetNames);
    putList(json, "pairsWith", pairsWith);
    putList(json, "useCases", useCases);
    putList(json, "avoidFor", avoidFor);
    if (!stockWeights.empty()) json["stockWeights"] = stockWeights;
    if (rev != 0) json["rev"] = rev;
    return json;
}

std::optional<FontFamilyMeta> FontFamilyMeta::fromJson(const Json& row) {
    std::optional<std::string> id = catalogString(catalogMember(row, "id"));
    std::optional<std::string> family = catalogString(catalogMember(row, "family"));
    if (!id || !family) return std::nullopt;
    FontFamilyMeta meta;
    const Json& faces = catalogMember(row, "faces");
    // Remembers that the file itself listed faces, which decides whether toJson writes them back.
    meta.explicitFaces = faces.is_array() && !faces.empty();
    meta.faces = readFaces(faces);
    // The plain weight list counts only when no listed face was usable. Weights [700, 400, 400]
    // then give 400 normal and 700 normal.
    if (meta.faces.empty())
        for (const int64_t weight : catalogIntList(catalogMember(row, "weights")))
            meta.faces.push_back(FontFaceMeta{weight, FontStyleAxis::normal});
    if (meta.faces.empty()) return std::nullopt;
    // weights() needs this order, and the style settles ties so that the result does not depend on
    // the order in the file.
    std::sort(meta.faces.begin(), meta.faces.end(), [](const FontFaceMeta& a, const FontFaceMeta& b) {
        return a.weight != b.weight ? a.weight < b.weight : a.style < b.style;
    });
    meta.id = std::move(*id);
    meta.family = std::move(*family);
    // Must follow the assignment of the family, which stands in for a missing or blank label.
    meta.label = catalogString(catalogMember(row, "label")).value_or(meta.family);
    const std::optional<std::string> provider = catalogString(catalogMember(row, "provider"));
    const std::optional<size_t> providerIndex = provider ? indexOfName(kProviderNames, *provider) : std::nullopt;
    // An unknown or missing provider becomes vendored, and an unknown category becomes unknown
    // below; neither rejects the family.
    meta.provider = providerIndex ? static_cast<FontProvider>(*providerIndex) : FontProvider::vendored;
    meta.googleFontId = catalogString(catalogMember(row, "googleFontId"));
    meta.moodLine = catalogString(catalogMember(row, "moodLine"));
    meta.license = catalogString(catalogMember(row, "license"));
    const std::optional<std::string> category = catalogString(catalogMember(row, "category"));
    const std::optional<size_t> categoryIndex = category ? indexOfName(kCategoryNames, *category) : std::nullopt;
    meta.category = categoryIndex ? static_cast<FontCategory>(*categoryIndex) : FontCategory::unknown;
    meta.moods = catalogStringList(catalogMember(row, "moods"));
    meta.pairsWith = catalogStringList(catalogMember(row, "pairsWith"));
    meta.useCases = catalogStringList(catalogMember(row, "useCases"));
    meta.avoidFor = catalogStringList(catalogMember(row, "avoidFor"));
    meta.stockWeights = catalogIntList(catalogMember(row, "stockWeights"));
    // Unknown role names are skipped and order is kept. Repeats stay: ["body", "hero", "body"]
    // gives body twice, unlike the sets below.
    for (const std::string& name : catalogStringList(catalogMember(row, "roles")))
        if (const std::optional<size_t> role = indexOfName(kRoleNames, name))
            meta.roles.push_back(static_cast<FontRole>(*role));
    const Json& vietnamese = catalogMember(row, "vietnamese");
    // Only a JSON true counts; the string "true" or the number 1 reads as false.
    meta.vietnamese = vietnamese.is_boolean() && vietnamese.get<bool>();
    for (const std::string& name : catalogStringList(catalogMember(row, "sets"))) {
        const std::optional<size_t> set = indexOfName(kSetNames, name);
        // Keeps the first occurrence of each set, so membership has no repeats and follows the
        // file's order.
        if (set && std::find(meta.sets.begin(), meta.sets.end(), static_cast<FontSet>(*set)) == meta.sets.end())
            meta.sets.push_back(static_cast<FontSet>(*set));
    }
    // A missing revision reads as 0, the value that toJson leaves out.
    meta.rev = catalogInt(catalogMember(row, "rev")).value_or(0);
    return meta;
}

// Returns a string literal from the table, so the caller need not free or copy it.
const char* fontProviderName(FontProvider provider) {
    return kProviderNames[static_cast<size_t>(provider)];
}

const char* fontCategoryName(FontCategory category) {
    return kCategoryNames[static_cast<size_t>(category)];
}

}  // namespace vd
