/*
 * Decides which effects go through the contour map and runs its fragment program over an amount
 * image. contourUseOf is the one place for that choice, so key building and painting can agree on
 * it. render draws a single rectangle the size of the amount image and returns the result as a new
 * mask.
 */
#include "engine/effects/contour_map_shader.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"

namespace vd {

std::optional<ContourUse> contourUseOf(const LayerEffect& effect) {
    if (const auto* glow = effect.get<InnerGlowEffect>()) {
        // An inner glow from the centre goes through the map even without a contour, so the
        // optional that is pointed to may be empty.
        if (!glow->hasContour() && glow->source != GlowSource::center) return std::nullopt;
        // Points into the effect, so the use must not outlive it.
        return ContourUse{&glow->contour, glow->contourAntiAliased};
    }
    if (const auto* glow = effect.get<OuterGlowEffect>()) {
        if (!glow->hasContour()) return std::nullopt;
        return ContourUse{&glow->contour, glow->contourAntiAliased};
    }
    if (const auto* satin = effect.get<SatinEffect>()) return ContourUse{&satin->contour, satin->contourAntiAliased};
    return std::nullopt;
}

ContourMapShader::ContourMapShader() : FragmentShaderWrapper(kContourMapProgram) {}

ContourMapShader& ContourMapShader::instance() {
    static ContourMapShader shader;
    return shader;
}

std::vector<float> ContourMapShader::uniforms(QSize amount, bool fromEdge, double range, bool hasTable, bool invert) {
    // The edge flag is sent inverted: 0 from the edge, 1 otherwise.
    return {float(amount.width()), float(amount.height()), fromEdge ? 0.0f : 1.0f,
            float(range),          hasTable ? 1.0f : 0.0f, invert ? 1.0f : 0.0f};
}

std::optional<QImage> ContourMapShader::render(bool fromEdge, const std::optional<QImage>& table, const QImage& amount,
                                               double range, bool invert) const {
    const FragmentProgram* loaded = program();
    if (!loaded || amount.isNull()) return std::nullopt;
    Paint paint;
    // The program has two image inputs and both must be filled. Without a table the amount image
    // takes the second place, and the table uniform of 0 marks it as not a table.
    paint.shader = Shader::fragment(*loaded, uniforms(amount.size(), fromEdge, range, table.has_value(), invert),
                                    {amount, table ? *table : amount},
                                    {SamplerFilter::linear, table ? SamplerFilter::linear : SamplerFilter::nearest});
    QImage mask(amount.size(), QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds undefined pixels, and the rectangle is painted over them.
    mask.fill(Qt::transparent);
    Canvas canvas(mask);
    canvas.drawRect(QRectF(QPointF(0, 0), amount.size()), paint);
    return mask;
}

}  // namespace vd
