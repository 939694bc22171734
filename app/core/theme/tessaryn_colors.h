// The accent and accent gradient of the active theme, published process-wide for code that
// has no palette at hand (menu highlights, for example). UI thread only.
#pragma once

#include "core/theme/linear_gradient_style.h"
#include "core/theme/tessaryn_palette.h"

#include <cstdint>

namespace vd {

class TessarynColors {
  public:
    static uint32_t accent();
    // Left centre to right centre through the accent gradient colours at even spacing.
    static const LinearGradientStyle& accentGradient();

    // Copies the palette's accent and accent gradient colours.
    static void applyTheme(const TessarynPalette& palette);
};

}  // namespace vd
