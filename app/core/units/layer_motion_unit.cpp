/*
 * Converts motion units to and from the names stored in a phase's JSON. Whole is the implied
 * default: reading falls back to it and writing leaves it out, so the two functions must agree on
 * that.
 */
#include "core/units/layer_motion_unit.h"

#include <nlohmann/json.hpp>

namespace vd {

std::string_view layerMotionUnitName(LayerMotionUnit unit) {
    switch (unit) {
        case LayerMotionUnit::whole:
            return "whole";
        case LayerMotionUnit::line:
            return "line";
        case LayerMotionUnit::word:
            return "word";
        case LayerMotionUnit::letter:
            return "letter";
    }
    return "whole";
}

std::string toString(LayerMotionUnit unit) {
    return "LayerMotionUnit." + std::string(layerMotionUnitName(unit));
}

LayerMotionUnit layerMotionUnitFromJson(const Json& phase) {
    if (!phase.is_object()) return LayerMotionUnit::whole;
    const auto member = phase.find("unit");
    // The type check must precede get_ref below, which throws when the value is not a string.
    if (member == phase.end() || !member->is_string()) return LayerMotionUnit::whole;
    // Whole needs no entry, since the fallback returns it anyway.
    for (LayerMotionUnit unit : {LayerMotionUnit::line, LayerMotionUnit::word, LayerMotionUnit::letter})
        if (member->get_ref<const std::string&>() == layerMotionUnitName(unit)) return unit;
    return LayerMotionUnit::whole;
}

// For whole the phase stays untouched, so a "unit" it already holds is not removed.
void writeLayerMotionUnit(Json& phase, LayerMotionUnit unit) {
    if (unit != LayerMotionUnit::whole) phase["unit"] = std::string(layerMotionUnitName(unit));
}

}  // namespace vd
