/*
 * Hashes, copies and stores the four correction lists and the mode of a SelectiveColor. Neutrality
 * governs storage in both directions: toJson gives no object for a neutral value, and fromJson
 * gives no value for a neutral object. The callers of both therefore have to handle nullopt as "no
 * adjustment".
 */
#include "layers/adjustments/selective_color.h"

#include "layers/adjustments/adjustment_hash.h"
#include "layers/adjustments/adjustment_json.h"

#include <nlohmann/json.hpp>

namespace vd {

bool SelectiveColor::isIdentity() const {
    for (const auto* list : {&c, &m, &y, &k})
        for (double value : *list)
            if (!adjustment_json::neutral(value, 0.0)) return false;
    return true;
}

SelectiveColor SelectiveColor::copyWith(std::optional<std::array<double, 9>> c, std::optional<std::array<double, 9>> m,
                                        std::optional<std::array<double, 9>> y, std::optional<std::array<double, 9>> k,
                                        std::optional<SelectiveColorMode> mode) const {
    return SelectiveColor{c.value_or(this->c), m.value_or(this->m), y.value_or(this->y), k.value_or(this->k),
                          mode.value_or(this->mode)};
}

size_t SelectiveColor::hash() const {
    // The hash of one list seeds the next, so the order c, m, y, k matters. All five fields that
    // the defaulted == compares take part, the mode last.
    return hashCombine(hashDoubles(hashDoubles(hashDoubles(hashDoubles(0, c), m), y), k), static_cast<size_t>(mode));
}

std::optional<Json> SelectiveColor::toJson() const {
    // The mode is not stored by itself: absolute with four neutral lists also ends here.
    if (isIdentity()) return std::nullopt;
    Json json = Json::object();
    json["c"] = adjustment_json::listJson(c);
    json["m"] = adjustment_json::listJson(m);
    json["y"] = adjustment_json::listJson(y);
    json["k"] = adjustment_json::listJson(k);
    json["abs"] = mode == SelectiveColorMode::absolute;
    return json;
}

std::optional<SelectiveColor> SelectiveColor::fromJson(const Json& json) {
    adjustment_json::requireMapOrNull(json, "\"selc\"");
    if (json.is_null()) return std::nullopt;
    // Both returns must have the type std::array<double, 9>, because the lambda's return type is
    // deduced from them.
    const auto listAt = [&](const char* key) {
        const Json* list = adjustment_json::member(json, key);
        if (!list || !list->is_array()) return std::array<double, 9>{};
        return adjustment_json::listOver<9>(*list, key, true);
    };
    const Json* abs = adjustment_json::member(json, "abs");
    // Filled by position, so the order must follow the declaration in the struct; swapping two
    // lists would still compile.
    SelectiveColor selective{
        listAt("c"), listAt("m"), listAt("y"), listAt("k"),
        abs && abs->is_boolean() && abs->get<bool>() ? SelectiveColorMode::absolute : SelectiveColorMode::relative};
    if (selective.isIdentity()) return std::nullopt;
    return selective;
}

}  // namespace vd
