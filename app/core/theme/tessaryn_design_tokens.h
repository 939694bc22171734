// Backgrounds, borders, decorations and label styles of cards, inputs and panels, derived
// from the active palette.
#pragma once

#include "core/theme/box_decoration.h"
#include "core/theme/tessaryn_palette.h"
#include "core/theme/text_style.h"

#include <cstdint>

namespace vd {

class TessarynDesignTokens {
  public:
    static uint32_t panelBackgroundOf(const TessarynPalette& palette);
    static uint32_t cardBackgroundOf(const TessarynPalette& palette);
    static BoxDecoration cardDecorationOf(const TessarynPalette& palette);
    static uint32_t inputBackgroundOf(const TessarynPalette& palette);
    static BoxDecoration inputDecorationOf(const TessarynPalette& palette);
    static uint32_t inputHoverBorderOf(const TessarynPalette& palette);
    static uint32_t inputPressedBackgroundOf(const TessarynPalette& palette);
    static uint32_t outlineFillOf(const TessarynPalette& palette, bool hovered, bool pressed);
    static uint32_t dividerColorOf(const TessarynPalette& palette);
    static uint32_t selectedBorderOf(const TessarynPalette& palette);
    static uint32_t selectedBackgroundOf(const TessarynPalette& palette);
    // The quietest text and control glyph colour (captions, card headers, units, small labels, a
    // close cross): textFaint where it reads at 4.5:1 over every surface the window draws text
    // on, else textFaint moved toward textPrimary just far enough to.
    static uint32_t faintTextOf(const TessarynPalette& palette);
    static ThemeTextStyle propertyLabelStyleOf(const TessarynPalette& palette);
    static ThemeTextStyle propertyGroupLabelStyleOf(const TessarynPalette& palette);
};

}  // namespace vd
