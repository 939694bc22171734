#include "runner/services/raw_color_steps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vd {

namespace {

float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

void applyRawColorSteps(std::span<uint8_t> rgba, const RawDevelopParams& params) {
    const float highlight = params.highlightAmount();
    const float shadow = params.shadowAmount();
    const float contrast = params.contrastAmount();
    const float saturation = params.saturationAmount();
    if (highlight == 1 && shadow == 0 && contrast == 1 && saturation == 1) return;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        std::array<float, 3> c{rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f};
        const float luma = 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2];
        const float bright = smoothstep(0.5f, 1.0f, luma) * (1 - highlight);
        const float dark = (1 - smoothstep(0.0f, 0.5f, luma)) * shadow;
        float mixedLuma = 0;
        for (float& v : c) {
            v -= bright * 0.5f * v;                                    // highlights: pull bright areas down
            v += dark > 0 ? dark * 0.35f * (1 - v) : dark * 0.5f * v;  // shadows: lift or deepen
            v = (v - 0.5f) * contrast + 0.5f;
        }
        mixedLuma = 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2];
        for (size_t k = 0; k < 3; ++k) {
            const float v = mixedLuma + (c[k] - mixedLuma) * saturation;
            rgba[i + k] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        }
    }
}

}  // namespace vd
