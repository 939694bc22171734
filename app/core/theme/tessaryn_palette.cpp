/*
 * Folds a palette's brightness, its fixed colours and then its gradient colours into one hash,
 * which the std::hash specialisation forwards to so that palettes can key unordered containers.
 */
#include "core/theme/tessaryn_palette.h"

#include "framework/values/hash_combine.h"

#include <functional>

namespace vd {

std::size_t hashValue(const TessarynPalette& p) {
    std::size_t seed = static_cast<std::size_t>(p.brightness);
    // Equal palettes must hash alike, so only members that operator== compares may go in. A colour
    // left out would still be correct but would cause more collisions.
    for (uint32_t c : {p.backgroundDeep,
                       p.backgroundRaised,
                       p.background,
                       p.surface,
                       p.border,
                       p.borderStrong,
                       p.textFaint,
                       p.textDisabled,
                       p.textSubtle,
                       p.textMuted,
                       p.textSecondary,
                       p.textPrimary,
                       p.red,
                       p.peach,
                       p.yellow,
                       p.green,
                       p.teal,
                       p.blue,
                       p.mauve,
                       p.lavender,
                       p.pink,
                       p.surfaceAlt,
                       p.surfaceAltDeep,
                       p.accent})
        seed = hashCombine(seed, std::hash<uint32_t>{}(c));
    // The gradient varies in length, so it is folded separately; an empty one leaves the seed
    // unchanged.
    for (uint32_t c : p.accentGradientColors) seed = hashCombine(seed, std::hash<uint32_t>{}(c));
    return seed;
}

}  // namespace vd
