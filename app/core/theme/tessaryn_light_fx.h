// The accent "light" of controls: glow rims, blooms, lit surfaces, the accent fill, the top
// sheen and the call-to-action decoration.
#pragma once

#include "core/theme/box_decoration.h"
#include "core/theme/glow_level.h"
#include "core/theme/tessaryn_palette.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vd {

class TessarynLightFx {
  public:
    // tint (default: accent) at an alpha chosen by level and brightness.
    static uint32_t rimColorOf(const TessarynPalette& palette, GlowLevel level,
                               std::optional<uint32_t> tint = std::nullopt);
    static uint32_t fillColorOf(const TessarynPalette& palette, GlowLevel level);
    // Opaque accent-on-border colour; transparent without a level.
    static uint32_t litSurfaceOf(const TessarynPalette& palette, std::optional<GlowLevel> level);
    static std::vector<BoxShadow> bloomOf(const TessarynPalette& palette, GlowLevel level,
                                          std::optional<uint32_t> color = std::nullopt);
    static BoxDecoration emissiveOf(const TessarynPalette& palette, std::optional<GlowLevel> level, double radius,
                                    std::optional<uint32_t> fill = std::nullopt);
    static uint32_t accentFillOf(const TessarynPalette& palette, bool hovered, bool pressed);
    // Painted over the content as a foreground decoration.
    static BoxDecoration topSheenOf(const TessarynPalette& palette, double radius, bool hovered = false,
                                    bool pressed = false);
    static BoxDecoration ctaOf(const TessarynPalette& palette, bool hovered, bool pressed, double radius);
};

}  // namespace vd
