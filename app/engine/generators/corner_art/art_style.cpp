/*
 * Defines the schema of a stored style, resolves a stored value into an ArtStyle and applies
 * opacity to colours. toArtStyle reads by position, so its indices must follow the schema's field
 * order.
 */
#include "engine/generators/corner_art/art_style.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace vd {

const ParamsSchemaPtr& artStyleSchema() {
    static const ParamsSchemaPtr instance = ParamsSchema::make(
        "artStyle", {{"ramp", ParamFieldKind::colorListField, Json::array({int64_t(0xFFFFFFFF)})},
                     {"opacity", ParamFieldKind::doubleField, Json(1.0)},
                     {"accentLine", ParamFieldKind::nullableColorField, Json(nullptr)}});
    return instance;
}

ArtStyle toArtStyle(const ParamValues& spec) {
    ArtStyle style;
    // The casts keep the low 32 bits, so a colour stored as -1 reads as 0xFFFFFFFF.
    for (const Json& color : spec.at(0)) style.ramp.push_back(static_cast<uint32_t>(static_cast<uint64_t>(color.get<int64_t>())));
    style.opacity = spec.at(1).get<double>();
    if (!spec.at(2).is_null()) style.accentLine = static_cast<uint32_t>(static_cast<uint64_t>(spec.at(2).get<int64_t>()));
    return style;
}

uint32_t applyOpacity(uint32_t color, double opacity) {
    const double k = std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0);
    // Only the alpha byte changes: 0x80FF0000 at opacity 0.5 becomes 0x40FF0000.
    const double alpha = std::clamp((color >> 24) / 255.0 * k, 0.0, 1.0);
    return (color & 0x00FFFFFFu) | (static_cast<uint32_t>(std::lround(alpha * 255.0)) << 24);
}

}  // namespace vd
