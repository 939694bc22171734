#include "core/theme/tessaryn_palette.h"

#include <functional>

namespace vd {
namespace {

void mix(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

}  // namespace

std::size_t hashValue(const TessarynPalette& p) {
    std::size_t seed = static_cast<std::size_t>(p.brightness);
    for (uint32_t c : {p.backgroundDeep, p.backgroundRaised, p.background, p.surface, p.border,
                       p.borderStrong, p.textFaint, p.textDisabled, p.textSubtle, p.textMuted,
                       p.textSecondary, p.textPrimary, p.red, p.peach, p.yellow, p.green, p.teal,
                       p.blue, p.mauve, p.lavender, p.pink, p.surfaceAlt, p.surfaceAltDeep,
                       p.accent})
        mix(seed, std::hash<uint32_t>{}(c));
    for (uint32_t c : p.accentGradientColors)
        mix(seed, std::hash<uint32_t>{}(c));
    return seed;
}

}  // namespace vd
