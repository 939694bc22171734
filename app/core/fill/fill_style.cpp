/*
 * Forwards hashing and JSON to whichever kind the fill holds.
 */
#include "core/fill/fill_style.h"

#include "framework/values/hash_combine.h"
#include "core/fill/json_fields.h"

#include <nlohmann/json.hpp>

#include <string>

namespace vd {

size_t FillStyle::hash() const {
    // The leading 1 or 2 mixes the kind into the hash.
    if (const SolidFill* fill = solid()) return hashCombine(1, fill->hash());
    return hashCombine(2, gradient()->hash());
}

Json FillStyle::toJson() const {
    if (const SolidFill* fill = solid()) return fill->toJson();
    return gradient()->toJson();
}

FillStyle FillStyle::fromJson(const Json& json) {
    fill_json::requireMap(json, "a fill");
    const auto type = json.find("type");
    // The string check comes before get, which would throw on a number or other type.
    if (type != json.end() && type->is_string() && type->get<std::string>() == "solid")
        return SolidFill::fromJson(json);
    return GradientFill::fromJson(json);
}

}  // namespace vd
