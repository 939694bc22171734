// What a layer's motion phase animates by: the whole layer, or a text layer's
// lines, words or letters.
#pragma once

#include "framework/values/json.h"

#include <string>
#include <string_view>

namespace vd {

enum class LayerMotionUnit { whole, line, word, letter };

std::string_view layerMotionUnitName(LayerMotionUnit unit);
// "LayerMotionUnit.whole"
std::string toString(LayerMotionUnit unit);

// The motion phase's "unit" member: whole when missing or not a value name.
LayerMotionUnit layerMotionUnitFromJson(const Json& phase);
// Writes "unit" only when the unit is not whole.
void writeLayerMotionUnit(Json& phase, LayerMotionUnit unit);

}  // namespace vd
