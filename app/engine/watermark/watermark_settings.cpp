#include "engine/watermark/watermark_settings.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <stdexcept>

namespace vd {

namespace {

constexpr std::array<const char*, 3> kModeNames{"anchor", "tiled", "free"};
constexpr std::array<const char*, 9> kAnchorNames{"topLeft",     "topCenter",  "topRight",     "centerLeft", "center",
                                                  "centerRight", "bottomLeft", "bottomCenter", "bottomRight"};

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\n\r\f\v") == std::string::npos;
}

// The member when present and not null; nullptr otherwise.
const Json* member(const Json& json, const char* key) {
    const auto found = json.find(key);
    return found == json.end() || found->is_null() ? nullptr : &*found;
}

[[noreturn]] void typeError(const char* key, const char* expected) {
    throw std::invalid_argument(std::string("watermark member \"") + key + "\" is not a " + expected);
}

bool readBool(const Json& json, const char* key, bool fallback) {
    const Json* value = member(json, key);
    if (!value) return fallback;
    if (!value->is_boolean()) typeError(key, "boolean");
    return value->get<bool>();
}

std::optional<std::string> readString(const Json& json, const char* key) {
    const Json* value = member(json, key);
    if (!value) return std::nullopt;
    if (!value->is_string()) typeError(key, "string");
    return value->get<std::string>();
}

double readNumber(const Json& json, const char* key, double fallback) {
    const Json* value = member(json, key);
    if (!value) return fallback;
    if (!value->is_number()) typeError(key, "number");
    // Non-finite numbers cannot come from JSON text; a stored one reads as the default.
    return finiteNumber(*value).value_or(fallback);
}

template <size_t N>
int indexOf(const std::array<const char*, N>& names, const Json* value, int fallback) {
    if (!value || !value->is_string()) return fallback;
    const std::string& text = value->get_ref<const std::string&>();
    for (size_t i = 0; i < N; ++i) {
        if (text == names[i]) return static_cast<int>(i);
    }
    return fallback;
}

}  // namespace

bool WatermarkSettings::isDefault() const {
    return !enabled && text.empty() && !logoAssetId;
}

bool WatermarkSettings::hasContent() const {
    return enabled && (!isBlank(text) || logoAssetId.has_value());
}

WatermarkSettings WatermarkSettings::copyWith(std::optional<std::optional<std::string>> newLogoAssetId) const {
    WatermarkSettings copy = *this;
    if (newLogoAssetId) copy.logoAssetId = *newLogoAssetId;
    return copy;
}

bool WatermarkSettings::operator==(const WatermarkSettings& other) const {
    return enabled == other.enabled && text == other.text && logoAssetId == other.logoAssetId && mode == other.mode &&
           anchor == other.anchor && marginFraction == other.marginFraction &&
           customPosition.x() == other.customPosition.x() && customPosition.y() == other.customPosition.y() &&
           tileSpacingFraction == other.tileSpacingFraction && tileAngleDegrees == other.tileAngleDegrees &&
           sizeFraction == other.sizeFraction && opacity == other.opacity && textColor == other.textColor &&
           fontFamily == other.fontFamily && fontWeight == other.fontWeight && fontStyle == other.fontStyle;
}

size_t WatermarkSettings::hash() const {
    const std::hash<std::string> text;
    size_t seed = hashCombine(0, enabled);
    seed = hashCombine(seed, text(this->text));
    seed = hashCombine(seed, logoAssetId ? text(*logoAssetId) : 1);
    seed = hashCombine(seed, static_cast<size_t>(mode));
    seed = hashCombine(seed, static_cast<size_t>(anchor));
    for (const double value : {marginFraction, customPosition.x(), customPosition.y(), tileSpacingFraction,
                               tileAngleDegrees, sizeFraction, opacity})
        seed = hashCombine(seed, hashDouble(value));
    seed = hashCombine(seed, textColor);
    seed = hashCombine(seed, fontFamily ? text(*fontFamily) : 1);
    seed = hashCombine(seed, static_cast<size_t>(fontWeight));
    return hashCombine(seed, static_cast<size_t>(fontStyle));
}

Json WatermarkSettings::toJson() const {
    Json json = Json::object();
    json["enabled"] = enabled;
    json["text"] = text;
    if (logoAssetId) json["logoAssetId"] = *logoAssetId;
    json["mode"] = kModeNames[static_cast<size_t>(mode)];
    json["anchor"] = kAnchorNames[static_cast<size_t>(anchor)];
    json["marginFraction"] = jsonDouble(marginFraction);
    json["customX"] = jsonDouble(customPosition.x());
    json["customY"] = jsonDouble(customPosition.y());
    json["tileSpacingFraction"] = jsonDouble(tileSpacingFraction);
    json["tileAngleDegrees"] = jsonDouble(tileAngleDegrees);
    json["sizeFraction"] = jsonDouble(sizeFraction);
    json["opacity"] = jsonDouble(opacity);
    json["textColor"] = textColor;
    if (fontFamily) json["fontFamily"] = *fontFamily;
    json["fontWeight"] = fontWeight;
    json["fontStyle"] = fontStyle == WatermarkFontStyle::italic ? "italic" : "normal";
    return json;
}

WatermarkSettings WatermarkSettings::fromJson(const Json& json) {
    if (!json.is_object()) throw std::invalid_argument("watermark is not a JSON object");
    WatermarkSettings s;
    s.enabled = readBool(json, "enabled", false);
    s.text = readString(json, "text").value_or("");
    s.logoAssetId = readString(json, "logoAssetId");
    s.mode = static_cast<WatermarkLayoutMode>(indexOf(kModeNames, member(json, "mode"), 0));
    s.anchor = static_cast<WatermarkAnchor>(indexOf(kAnchorNames, member(json, "anchor"), 8));
    s.marginFraction = readNumber(json, "marginFraction", 0.03);
    s.customPosition = QPointF(readNumber(json, "customX", 0.5), readNumber(json, "customY", 0.5));
    s.tileSpacingFraction = readNumber(json, "tileSpacingFraction", 0.25);
    s.tileAngleDegrees = readNumber(json, "tileAngleDegrees", -30);
    s.sizeFraction = readNumber(json, "sizeFraction", 0.06);
    s.opacity = readNumber(json, "opacity", 0.7);
    if (const Json* color = member(json, "textColor")) {
        if (!color->is_number()) typeError("textColor", "number");
        const double value = std::trunc(finiteNumber(*color).value_or(4294967295.0));
        // Taken as a 32-bit ARGB pattern, as an integer of any size wraps to it.
        s.textColor = static_cast<uint32_t>(static_cast<int64_t>(std::fmod(value, 4294967296.0)));
    }
    s.fontFamily = readString(json, "fontFamily");
    if (const Json* weight = member(json, "fontWeight")) {
        if (!weight->is_number()) typeError("fontWeight", "number");
        const double value = std::trunc(finiteNumber(*weight).value_or(500));
        const bool known = value >= 100 && value <= 900 && std::fmod(value, 100) == 0;
        s.fontWeight = known ? static_cast<int>(value) : 500;
    }
    const Json* style = member(json, "fontStyle");
    s.fontStyle = style && style->is_string() && style->get<std::string>() == "italic" ? WatermarkFontStyle::italic
                                                                                       : WatermarkFontStyle::normal;
    return s;
}

}  // namespace vd
