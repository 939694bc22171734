#include "services/studio/style_font_role.h"

#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

namespace vd {

Json StyleFontRole::toJson() const {
    Json json = Json::object();
    json["family"] = family;
    if (weight) json["weight"] = *weight;
    if (uppercase) json["uppercase"] = *uppercase;
    if (letterSpacing) json["letterSpacing"] = jsonDouble(*letterSpacing);
    return json;
}

}  // namespace vd
