#include "services/templates/template_tokens.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vd {
namespace {

const Json* tokenMember(const Json& json, const char* key) {
    const auto it = json.find(key);
    return it == json.end() || it->is_null() ? nullptr : &*it;
}

uint32_t argbMember(const Json& json, const char* key, uint32_t fallback) {
    const Json* value = tokenMember(json, key);
    if (!value) return fallback;
    if (!value->is_number_integer()) throw std::invalid_argument(std::string("tokens: \"") + key + "\" is not a colour");
    return static_cast<uint32_t>(value->get<int64_t>());
}

std::string fontMember(const Json& json, const char* key) {
    const Json* value = tokenMember(json, key);
    if (!value) return {};
    if (!value->is_string()) throw std::invalid_argument(std::string("tokens: \"") + key + "\" is not a font name");
    return value->get<std::string>();
}

std::optional<uint32_t> tokenGradientColor(const Json& value) {
    if (value.is_number()) {
        const double number = value.get<double>();
        if (!std::isfinite(number)) return std::nullopt;
        return static_cast<uint32_t>(static_cast<int64_t>(std::trunc(number)));
    }
    if (!value.is_string()) return std::nullopt;
    std::string text = value.get<std::string>();
    if (!text.empty() && text.front() == '#') text.erase(0, 1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    if (text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
    const auto bits = static_cast<uint32_t>(std::stoul(text, nullptr, 16));
    return text.size() == 6 ? (0xFF000000u | bits) : bits;
}

double finiteOr(const Json& gradient, const char* key, double fallback) {
    const auto it = gradient.find(key);
    if (it == gradient.end()) return fallback;
    return finiteNumber(*it).value_or(fallback);
}

}  // namespace

size_t TemplateTokens::hash() const {
    size_t seed = std::hash<uint32_t>{}(accent);
    seed = hashCombine(seed, std::hash<uint32_t>{}(background));
    for (const std::string* font : {&displayFont, &bodyFont, &accentFont}) seed = hashCombine(seed, std::hash<std::string>{}(*font));
    seed = hashCombine(seed, surface ? std::hash<uint32_t>{}(*surface) : 0);
    return hashCombine(seed, backgroundGradient ? backgroundGradient->hash() : 0);
}

Json TemplateTokens::toJson() const {
    Json json = Json::object();
    json["accent"] = accent;
    json["background"] = background;
    if (!displayFont.empty()) json["displayFont"] = displayFont;
    if (!bodyFont.empty()) json["bodyFont"] = bodyFont;
    if (!accentFont.empty()) json["accentFont"] = accentFont;
    if (surface) json["surface"] = *surface;
    if (backgroundGradient) json["backgroundGradient"] = backgroundGradient->toJson();
    return json;
}

TemplateTokens TemplateTokens::fromJson(const Json& json) {
    if (!json.is_object()) throw std::invalid_argument("tokens: not an object");
    TemplateTokens tokens;
    tokens.accent = argbMember(json, "accent", tokens.accent);
    tokens.background = argbMember(json, "background", tokens.background);
    tokens.displayFont = fontMember(json, "displayFont");
    tokens.bodyFont = fontMember(json, "bodyFont");
    tokens.accentFont = fontMember(json, "accentFont");
    if (tokenMember(json, "surface")) tokens.surface = argbMember(json, "surface", 0);
    if (const Json* gradient = tokenMember(json, "backgroundGradient")) tokens.backgroundGradient = readTokenBackgroundGradient(*gradient);
    return tokens;
}

std::optional<GradientFill> readTokenBackgroundGradient(const Json& value) {
    if (!value.is_object() || value.value("type", Json()) != "gradient") return std::nullopt;
    const Json gradientType = value.value("gradientType", Json());
    if (!gradientType.is_string()) return std::nullopt;
    const std::optional<GradientType> type = gradientTypeFromName(gradientType.get<std::string>());
    const auto stopsIt = value.find("stops");
    if (!type || stopsIt == value.end() || !stopsIt->is_array() || stopsIt->size() < 2 || stopsIt->size() > 8) {
        return std::nullopt;
    }
    GradientFill gradient;
    gradient.type = *type;
    for (const Json& stop : *stopsIt) {
        if (!stop.is_object()) return std::nullopt;
        const auto color = tokenGradientColor(stop.value("color", Json()));
        const auto positionIt = stop.find("position");
        if (positionIt != stop.end() && !positionIt->is_number()) {
            throw std::invalid_argument("tokens: a gradient stop's \"position\" is not a number");
        }
        const std::optional<double> position = positionIt == stop.end() ? std::nullopt : finiteNumber(*positionIt);
        if (!color || !position) return std::nullopt;
        if (!gradient.stops.empty() && *position < gradient.stops.back().position) return std::nullopt;
        gradient.stops.push_back(GradientStop{*color | 0xFF000000u, *position});
    }
    gradient.angle = finiteOr(value, "angle", std::numbers::pi / 2);
    gradient.center = QPointF(finiteOr(value, "centerX", 0.5), finiteOr(value, "centerY", 0.5));
    gradient.radius = finiteOr(value, "radius", 0.5);
    return gradient;
}

}  // namespace vd
