/*
 * Copies a border with changes, hashes it, and carries it to and from JSON. Reading fills a
 * default border member by member and passes the nested fill on to FillStyle; a throw on the way
 * leaves the caller with no half-read border. Shape and finish travel by name, so their numeric
 * values matter to the hash but not to saved data.
 */
#include "services/studio/appicon_border.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "services/studio/studio_json_read.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace vd {

AppIconBorder AppIconBorder::copyWith(std::optional<bool> newEnabled, std::optional<double> newThickness,
                                      std::optional<FillStyle> newFill, std::optional<AppIconMaskKind> newShape,
                                      std::optional<AppIconTileFinish> newFinish) const {
    // NaN compares unequal to itself, so a border holding it would differ from its own copy under
    // the defaulted operator==, and JSON has no number for NaN or infinity.
    if (newThickness && !std::isfinite(*newThickness))
        throw std::invalid_argument("AppIconBorder: non-finite thickness");
    // The braces fill the members in declaration order, so these values must follow the header. An
    // empty argument keeps the current value: copyWith(std::nullopt, 0.08) changes the thickness
    // alone.
    return AppIconBorder{newEnabled.value_or(enabled), newThickness.value_or(thickness),
                         newFill ? std::move(*newFill) : fill, newShape.value_or(shape), newFinish.value_or(finish)};
}

size_t AppIconBorder::hash() const {
    size_t seed = std::hash<bool>{}(enabled);
    seed = hashCombine(seed, hashDouble(thickness));
    seed = hashCombine(seed, fill.hash());
    seed = hashCombine(seed, static_cast<size_t>(shape));
    return hashCombine(seed, static_cast<size_t>(finish));
}

Json AppIconBorder::toJson() const {
    Json json = Json::object();
    json["enabled"] = enabled;
    json["thickness"] = jsonDouble(thickness);
    json["fill"] = fill.toJson();
    json["shape"] = std::string(studioEnumName(shape));
    json["finish"] = std::string(studioEnumName(finish));
    return json;
}

AppIconBorder AppIconBorder::fromJson(const Json& json) {
    using namespace studio_json;
    if (!json.is_object()) throw StudioTypeError("AppIcon section: the border is not an object");
    AppIconBorder border;
    border.enabled = readBool(json, "enabled", border.enabled);
    if (const Json* thickness = present(json, "thickness")) {
        const std::optional<double> number = finiteNumber(*thickness);
        // A thickness that is present but unusable is an error, while an absent one keeps 0.04.
        if (!number) throw StudioTypeError("AppIcon section: \"thickness\" is not a number");
        border.thickness = *number;
    }
    if (const Json* fill = readObject(json, "fill")) border.fill = FillStyle::fromJson(*fill);
    if (const auto shape = textOrNone(json, "shape"))
        border.shape = studioEnumFromName<AppIconMaskKind>(*shape).value_or(AppIconMaskKind::squircle);
    if (const auto finish = textOrNone(json, "finish"))
        border.finish = studioEnumFromName<AppIconTileFinish>(*finish).value_or(AppIconTileFinish::none);
    return border;
}

}  // namespace vd
