// How a draw call paints: colour or shader, style, blend mode and filters.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "framework/canvas/color_filter.h"
#include "framework/canvas/image_filter.h"
#include "framework/canvas/mask_filter.h"
#include "framework/canvas/shader.h"
#include "framework/canvas/tile_mode.h"

#include <cstdint>
#include <optional>

namespace vd {

enum class PaintStyle : std::uint8_t { fill, stroke };
enum class StrokeCap : std::uint8_t { butt, round, square };
enum class StrokeJoin : std::uint8_t { miter, round, bevel };

struct Paint {
    // ARGB. With a shader only its alpha is used, as the shader's opacity.
    std::uint32_t color = 0xFF000000u;
    BlendMode blendMode = BlendMode::srcOver;
    PaintStyle style = PaintStyle::fill;
    double strokeWidth = 0;  // 0 draws a one-pixel hairline
    StrokeCap strokeCap = StrokeCap::butt;
    StrokeJoin strokeJoin = StrokeJoin::miter;
    double strokeMiterLimit = 4;
    bool antiAlias = true;
    FilterQuality filterQuality = FilterQuality::none;
    std::optional<Shader> shader;
    std::optional<ColorFilter> colorFilter;
    std::optional<ImageFilter> imageFilter;
    std::optional<MaskFilter> maskFilter;

    static Paint fill(std::uint32_t argb) {
        Paint paint;
        paint.color = argb;
        return paint;
    }
    static Paint stroke(std::uint32_t argb, double width) {
        Paint paint;
        paint.color = argb;
        paint.style = PaintStyle::stroke;
        paint.strokeWidth = width;
        return paint;
    }

    // A paint that only carries opacity (for layers): alpha in 0..1, black.
    static Paint withOpacity(double opacity);

    double alpha() const { return double(color >> 24) / 255.0; }

    bool operator==(const Paint&) const = default;
};

}  // namespace vd
