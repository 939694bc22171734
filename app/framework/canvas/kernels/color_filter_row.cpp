#include "framework/canvas/kernels/color_filter_row.h"

#include "framework/canvas/kernels/blend_row.h"
#include "framework/canvas/kernels/pixel_math.h"

#include <algorithm>
#include <cstring>

namespace vd::kernels {

namespace {

using u8 = std::uint8_t;

void applyMatrix(const std::array<float, 20>& m, u8* rgba, int count) {
    for (int i = 0; i < count; ++i, rgba += 4) {
        const float a = rgba[3] / 255.0f;
        float in[4] = {0, 0, 0, a};
        if (a > 0)
            for (int c = 0; c < 3; ++c) in[c] = std::min(1.0f, rgba[c] / 255.0f / a);
        float out[4];
        for (int r = 0; r < 4; ++r) {
            const float* row = m.data() + r * 5;
            out[r] = std::clamp(row[0] * in[0] + row[1] * in[1] + row[2] * in[2] + row[3] * in[3] + row[4], 0.0f, 1.0f);
        }
        for (int c = 0; c < 3; ++c) rgba[c] = toByte(out[c] * out[3]);
        rgba[3] = toByte(out[3]);
    }
}

}  // namespace

ColorFilterRow::ColorFilterRow(const ColorFilter& filter) : _filter(filter) {
    const auto& m = filter.matrixValues();
    for (int i = 0; i < 20; ++i) _matrix[i] = float(i % 5 == 4 ? m[i] / 255.0 : m[i]);
    _modeColor = premultipliedRgba(filter.color());
}

void ColorFilterRow::apply(u8* rgba, int count) const {
    switch (_filter.kind()) {
        case ColorFilter::Kind::matrix:
            return applyMatrix(_matrix, rgba, count);
        case ColorFilter::Kind::mode:
            return blendRow(_filter.blendMode(), reinterpret_cast<const u8*>(&_modeColor), 0, rgba, nullptr, count);
    }
}

std::uint32_t ColorFilterRow::applyToPixel(std::uint32_t rgba) const {
    u8 bytes[4];
    std::memcpy(bytes, &rgba, 4);
    apply(bytes, 1);
    std::memcpy(&rgba, bytes, 4);
    return rgba;
}

}  // namespace vd::kernels
