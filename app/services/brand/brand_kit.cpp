/*
 * Converts a brand kit to and from JSON, and copies and hashes it. Reading goes through small
 * helpers that treat null as missing and report a wrong kind by throwing with the member's name.
 * Writing leaves out what reading would restore as the default, so a written kit reads back equal.
 * A new member needs a place in both directions to survive saving.
 */
#include "services/brand/brand_kit.h"

#include "framework/values/hash_combine.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace vd {
namespace {

// Gives texts such as: brand kit: "accent" is not a 32-bit colour. Being noreturn, it lets colorOf
// end without a return value.
[[noreturn]] void fail(std::string_view key, std::string_view expected) {
    throw BrandFormatError("brand kit: \"" + std::string(key) + "\" is not " + std::string(expected));
}

// The pointer leads into object and is valid only as long as that is unchanged.
const Json* present(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

uint32_t colorOf(const Json& value, std::string_view key) {
    // Negative numbers and fractions are not unsigned and are refused, 1.0 included. 4285357055 is
    // accepted as 0xFF6D5BFF; 4294967296 is one past the range and fails.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number <= 0xFFFFFFFFull) return static_cast<uint32_t>(number);
    }
    fail(key, "a 32-bit colour");
}

std::optional<uint32_t> readColor(const Json& object, const char* key) {
    const Json* value = present(object, key);
    if (value == nullptr) return std::nullopt;
    return colorOf(*value, key);
}

std::optional<std::string> readText(const Json& object, const char* key) {
    const Json* value = present(object, key);
    if (value == nullptr) return std::nullopt;
    if (!value->is_string()) fail(key, "text");
    return value->get<std::string>();
}

std::vector<uint32_t> readPalette(const Json& object) {
    const Json* value = present(object, "palette");
    if (value == nullptr) return {};
    if (!value->is_array()) fail("palette", "a list");
    std::vector<uint32_t> palette;
    // One bad element rejects the whole kit. A null inside the list is bad too, as only the list
    // itself is checked by present.
    for (const Json& element : *value) palette.push_back(colorOf(element, "palette"));
    return palette;
}

}  // namespace

size_t BrandKit::hash() const {
    const std::hash<std::string> text;
    size_t paletteHash = 0;
    for (const uint32_t color : palette) paletteHash = hashCombine(paletteHash, color);
    size_t seed = hashCombine(text(id), text(name));
    // The added 1 separates unset from zero: no surface counts as 0, a surface of colour 0 as 1.
    // All members that operator== compares take part, and equal kits hash alike.
    for (const size_t part : {size_t{accent}, size_t{background}, surface ? size_t{*surface} + 1 : 0, text(displayFont),
                              text(bodyFont), paletteHash, logoAssetId ? text(*logoAssetId) + 1 : 0})
        seed = hashCombine(seed, part);
    return seed;
}

BrandKit BrandKit::copyWith(std::string newId, std::optional<std::string> newName) const {
    BrandKit copy = *this;
    copy.id = std::move(newId);
    // Without a new name the old one stays; an empty text counts as given and clears it.
    if (newName) copy.name = std::move(*newName);
    return copy;
}

Json BrandKit::toJson() const {
    Json json = Json::object();
    if (!id.empty()) json["id"] = id;
    if (!name.empty()) json["name"] = name;
    json["accent"] = accent;
    json["background"] = background;
    // Tests presence, not value, so a fully transparent black, 0, is still written.
    if (surface) json["surface"] = *surface;
    if (!displayFont.empty()) json["displayFont"] = displayFont;
    if (!bodyFont.empty()) json["bodyFont"] = bodyFont;
    if (!palette.empty()) json["palette"] = palette;
    if (logoAssetId) json["logoAssetId"] = *logoAssetId;
    return json;
}

BrandKit BrandKit::fromJson(const Json& value) {
    if (!value.is_object()) throw BrandFormatError("brand kit: not an object");
    BrandKit kit;
    kit.id = readText(value, "id").value_or("");
    kit.name = readText(value, "name").value_or("");
    // The fallback is the default of the fresh kit, which keeps the default colours in one place,
    // the struct.
    kit.accent = readColor(value, "accent").value_or(kit.accent);
    kit.background = readColor(value, "background").value_or(kit.background);
    kit.surface = readColor(value, "surface");
    kit.displayFont = readText(value, "displayFont").value_or("");
    kit.bodyFont = readText(value, "bodyFont").value_or("");
    kit.palette = readPalette(value);
    kit.logoAssetId = readText(value, "logoAssetId");
    return kit;
}

}  // namespace vd
