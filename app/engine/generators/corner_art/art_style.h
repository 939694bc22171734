// The style of a corner art: the stored spec a recipe keeps (a value of the "artStyle" schema)
// and the resolved style an art paints with.
#pragma once

#include "layers/generator/params_schema.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vd {

// Fields "ramp" (colours, default opaque white), "opacity" (1.0) and "accentLine" (a colour or
// null, default null).
const ParamsSchemaPtr& artStyleSchema();

struct ArtStyle {
    std::vector<uint32_t> ramp;  // ARGB, not premultiplied; arts pick colours by position
    double opacity = 1.0;        // unclamped, as stored
    std::optional<uint32_t> accentLine;
};

// The style of a value of artStyleSchema().
ArtStyle toArtStyle(const ParamValues& spec);

// The colour with its alpha multiplied by the opacity clamped to [0, 1] (NaN counts as 0).
uint32_t applyOpacity(uint32_t color, double opacity);

}  // namespace vd
