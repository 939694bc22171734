// What every effect kind shares: the four common members, their JSON keys, fills with the
// legacy "color" key, and the contour keys of the glows and the satin.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "framework/values/json.h"
#include "layers/effects/contour/effect_contour.h"
#include "core/fill/fill_style.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd::effect_common {

// The start of every effect object: "type", "id", "isEnabled", "opacity", "blendMode".
Json header(std::string_view type, const std::string& id, bool isEnabled, double opacity, BlendMode blendMode);
size_t hashHeader(std::string_view type, const std::string& id, bool isEnabled, double opacity, BlendMode blendMode);

// "id" must be a string; "isEnabled" and "opacity" follow the strict rules.
std::string readId(const Json& map);
bool readEnabled(const Json& map);
double readOpacity(const Json& map, double fallback);

// "fillStyle" when present, else (for the kinds that know it) the legacy integer "color",
// else the kind's default colour.
FillStyle readFill(const Json& map, uint32_t defaultColor, bool acceptsLegacyColor);
// A fill under key decoded only when it is an object; anything else gives none.
std::optional<FillStyle> fillAt(const Json& map, std::string_view key);
Json fillJson(const FillStyle& fill);

// Contour keys of the glows and the satin.
std::optional<EffectContour> glowContourFromJson(const Json& map);
double glowRangeFromJson(const Json& map);
void writeContourKeys(Json& json, const std::optional<EffectContour>& contour, bool antiAliased,
                      std::optional<double> range);
// A contour that is set and not linear, or a range other than the neutral 0.5.
bool hasContour(const std::optional<EffectContour>& contour, double range);

size_t hashContour(const std::optional<EffectContour>& contour);

}  // namespace vd::effect_common
