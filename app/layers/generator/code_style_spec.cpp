#include "layers/generator/code_style_spec.h"

#include <nlohmann/json.hpp>

namespace vd {
namespace {

std::optional<FillStyle> readFill(const Json& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end() || !it->is_object()) return std::nullopt;
    try {
        return FillStyle::fromJson(*it);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

Json CodeStyleSpec::toJson() const {
    const CodeStyleSpec defaults;
    Json json = Json::object();
    if (fg.toJson().dump() != defaults.fg.toJson().dump()) json["fg"] = fg.toJson();
    if (bg.toJson().dump() != defaults.bg.toJson().dump()) json["bg"] = bg.toJson();
    if (finder) json["finder"] = finder->toJson();
    if (followTheme) json["followTheme"] = true;
    return json;
}

CodeStyleSpec CodeStyleSpec::fromJson(const Json& map) {
    CodeStyleSpec style;
    if (!map.is_object()) return style;
    if (std::optional<FillStyle> fill = readFill(map, "fg")) style.fg = std::move(*fill);
    if (std::optional<FillStyle> fill = readFill(map, "bg")) style.bg = std::move(*fill);
    style.finder = readFill(map, "finder");
    const auto theme = map.find("followTheme");
    style.followTheme = theme != map.end() && theme->is_boolean() && theme->get<bool>();
    return style;
}

std::string CodeStyleSpec::signature() const {
    std::string text = "codeStyle|fg=";
    text.append(fg.toJson().dump()).append("|bg=").append(bg.toJson().dump()).append("|finder=");
    text.append(finder ? finder->toJson().dump() : "null").append("|followTheme=");
    text.append(followTheme ? "true" : "false");
    return text;
}

}  // namespace vd
