#include "services/templates/design_template_meta.h"

#include "framework/values/hash_combine.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace vd {
namespace {

constexpr std::array<std::string_view, 4> kSlotNames{"accent", "background", "contrast", "keep"};
constexpr std::array<std::string_view, 2> kUsageNames{"surface", "ink"};
constexpr std::array<std::string_view, 11> kRoleNames{"headline",       "subhead",    "body",          "decorPrimary",
                                                      "decorSecondary", "background", "surface",       "photoPlaceholder",
                                                      "logo",           "styledText", "styledAccent"};

template <typename Enum, size_t N>
std::optional<Enum> enumNamed(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

std::optional<ColorSlotKey> slotKeyFrom(std::string_view key) {
    const size_t colon = key.find(':');
    if (colon == std::string_view::npos || key.find(':', colon + 1) != std::string_view::npos) return std::nullopt;
    std::string digits(key.substr(0, colon));
    if (const size_t hash = digits.find('#'); hash != std::string::npos) digits.erase(hash, 1);
    if (digits.empty() || digits.size() > 8 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return std::nullopt;
    }
    const auto usage = enumNamed<ColorUsage>(kUsageNames, key.substr(colon + 1));
    if (!usage) return std::nullopt;
    return ColorSlotKey{static_cast<uint32_t>(std::stoul(digits, nullptr, 16)), *usage};
}

const Json* presentMember(const Json& json, const char* key) {
    const auto it = json.find(key);
    return it == json.end() || it->is_null() ? nullptr : &*it;
}

const Json& objectMember(const Json* value, const char* key) {
    if (!value->is_object()) throw std::invalid_argument(std::string("template: \"") + key + "\" is not an object");
    return *value;
}

}  // namespace

bool DesignTemplateMeta::equals(const DocumentTemplateMeta& other) const {
    const auto* meta = dynamic_cast<const DesignTemplateMeta*>(&other);
    return meta && templateId == meta->templateId && tokens == meta->tokens && roles == meta->roles &&
           colorSlots == meta->colorSlots;
}

size_t DesignTemplateMeta::hash() const {
    size_t seed = templateId ? std::hash<std::string>{}(*templateId) : 0;
    seed = hashCombine(seed, tokens.hash());
    size_t rolesHash = 0;
    for (const auto& [id, role] : roles) rolesHash += hashCombine(std::hash<std::string>{}(id), size_t(role));
    size_t slotsHash = 0;
    for (const auto& [key, slot] : colorSlots) slotsHash += hashCombine(hashCombine(key.first, size_t(key.second)), size_t(slot));
    return hashCombine(hashCombine(seed, rolesHash), slotsHash);
}

Json DesignTemplateMeta::toJson() const {
    Json json = Json::object();
    if (templateId) json["templateId"] = *templateId;
    json["tokens"] = tokens.toJson();
    if (!roles.empty()) json["roles"] = templateRoleMapToJson(roles);
    if (!colorSlots.empty()) json["colorSlots"] = colorSlotMapToJson(colorSlots);
    return json;
}

DesignTemplateMeta DesignTemplateMeta::fromJson(const Json& json) {
    if (!json.is_object()) throw std::invalid_argument("template: not an object");
    DesignTemplateMeta meta;
    if (const Json* id = presentMember(json, "templateId")) {
        if (!id->is_string()) throw std::invalid_argument("template: \"templateId\" is not a string");
        meta.templateId = id->get<std::string>();
    }
    const Json* tokens = presentMember(json, "tokens");
    meta.tokens = TemplateTokens::fromJson(tokens ? objectMember(tokens, "tokens") : Json::object());
    if (const Json* roles = presentMember(json, "roles")) meta.roles = templateRoleMapFromJson(objectMember(roles, "roles"));
    if (const Json* slotMap = presentMember(json, "colorSlots")) {
        meta.colorSlots = colorSlotMapFromJson(objectMember(slotMap, "colorSlots"));
    }
    return meta;
}

Json templateRoleMapToJson(const TemplateRoleMap& roles) {
    Json json = Json::object();
    for (const auto& [id, role] : roles) json[id] = kRoleNames[size_t(role)];
    return json;
}

TemplateRoleMap templateRoleMapFromJson(const Json& json) {
    TemplateRoleMap roles;
    for (const auto& [id, value] : json.items()) {
        if (!value.is_string()) continue;
        if (auto role = enumNamed<TemplateRole>(kRoleNames, value.get<std::string>())) roles[id] = *role;
    }
    return roles;
}

Json colorSlotMapToJson(const ColorSlotMap& slotMap) {
    Json json = Json::object();
    for (const auto& [key, slot] : slotMap) {
        char text[32];
        std::snprintf(text, sizeof text, "#%08x:", key.first);
        json[std::string(text) + std::string(kUsageNames[size_t(key.second)])] = kSlotNames[size_t(slot)];
    }
    return json;
}

ColorSlotMap colorSlotMapFromJson(const Json& json) {
    ColorSlotMap slotMap;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) continue;
        const auto slotKey = slotKeyFrom(key);
        const auto slot = enumNamed<ColorSlot>(kSlotNames, value.get<std::string>());
        if (slotKey && slot) slotMap[*slotKey] = *slot;
    }
    return slotMap;
}

}  // namespace vd
