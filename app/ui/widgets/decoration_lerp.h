// In-between values of colours and box decorations, for the short fades between control states.
#pragma once

#include "core/theme/box_decoration.h"

#include <cstdint>

namespace vd {

// Mixes two ARGB colours at t (0: a, 1: b) with premultiplied channels, so a fade from
// transparent never passes through a dark fringe.
uint32_t lerpArgb(uint32_t a, uint32_t b, double t);

// Colours, border, radius and gradient are mixed; shadows cross-fade (the two sets at alphas
// 1 - t and t, merged where they agree in all but alpha), which keeps their blurred pictures
// reusable from frame to frame.
BoxDecoration lerpBoxDecoration(const BoxDecoration& a, const BoxDecoration& b, double t);

inline uint32_t lerpValue(uint32_t a, uint32_t b, double t) {
    return lerpArgb(a, b, t);
}
inline BoxDecoration lerpValue(const BoxDecoration& a, const BoxDecoration& b, double t) {
    return lerpBoxDecoration(a, b, t);
}

}  // namespace vd
