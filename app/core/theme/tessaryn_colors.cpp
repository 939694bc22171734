/*
 * Holds one shared accent and gradient, which applyTheme replaces together; a reference kept from
 * accentGradient shows the new colours after that.
 */
#include "core/theme/tessaryn_colors.h"

namespace vd {
namespace {

// Until the first applyTheme both values equal those of the Dark palette.
uint32_t gAccent = 0xFF8B5CF6;
LinearGradientStyle gAccentGradient = LinearGradientStyle::horizontal({0xFF8B5CF6, 0xFFEC4899, 0xFFF59E0B});

}  // namespace

uint32_t TessarynColors::accent() {
    return gAccent;
}

const LinearGradientStyle& TessarynColors::accentGradient() {
    return gAccentGradient;
}

void TessarynColors::applyTheme(const TessarynPalette& palette) {
    gAccent = palette.accent;
    gAccentGradient = LinearGradientStyle::horizontal(palette.accentGradientColors);
}

}  // namespace vd
