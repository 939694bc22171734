// Small colour helpers the filter and material programs share.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace vd::program_math {

using Rgba = std::array<float, 4>;

// Premultiplied to straight colour; transparent gives black.
inline Rgba straight(const Rgba& p) {
    if (p[3] <= 0) return {0, 0, 0, 0};
    return {std::min(p[0] / p[3], 1.0f), std::min(p[1] / p[3], 1.0f), std::min(p[2] / p[3], 1.0f), p[3]};
}

// Straight colour clamped to 0..1 and premultiplied by alpha into out.
inline void storePremultiplied(float* out, float r, float g, float b, float a) {
    a = std::clamp(a, 0.0f, 1.0f);
    out[0] = std::clamp(r, 0.0f, 1.0f) * a;
    out[1] = std::clamp(g, 0.0f, 1.0f) * a;
    out[2] = std::clamp(b, 0.0f, 1.0f) * a;
    out[3] = a;
}

inline float luminance(float r, float g, float b) { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }

inline float smoothstep(float edge0, float edge1, float x) {
    if (edge1 <= edge0) return x > edge0 ? 1.0f : 0.0f;
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// As smoothstep, but a step that includes its edge when edge1 is not above edge0.
inline float rampStep(float edge0, float edge1, float x) {
    if (edge1 > edge0) return smoothstep(edge0, edge1, x);
    return x >= edge0 ? 1.0f : 0.0f;
}

}  // namespace vd::program_math
