/*
 * Reads a saved contour from JSON and writes it back, insisting on the id and name but not on the
 * curve.
 */
#include "engine/contour/user_contour.h"

namespace vd {

std::optional<UserContour> UserContour::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto id = json.find("id"), name = json.find("name");
    if (id == json.end() || !id->is_string() || name == json.end() || !name->is_string()) return std::nullopt;
    std::string text = id->get<std::string>();
    if (!text.starts_with("user:")) return std::nullopt;
    const auto curve = json.find("contour");
    // A missing curve is passed on as a null Json. The id is stamped onto the curve here, before
    // the return statement moves the text away.
    EffectContour contour = EffectContour::fromJson(curve == json.end() ? Json() : *curve).withPresetId(text);
    return UserContour{std::move(text), name->get<std::string>(), std::move(contour)};
}

Json UserContour::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["contour"] = contour.toJson();
    return json;
}

}  // namespace vd
