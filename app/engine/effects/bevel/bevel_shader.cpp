/*
 * Packs a bevel's settings into a list of floats and runs the fragment program once over an image
 * the size of the field. The result goes into a fresh image, and the caller tints it. The flags in
 * uniforms and the images bound in renderAmounts follow from the same optional inputs and have to
 * stay in step.
 */
#include "engine/effects/bevel/bevel_shader.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"

namespace vd {

BevelShader::BevelShader() : FragmentShaderWrapper(kBevelEmbossProgram) {}

BevelShader& BevelShader::instance() {
    static BevelShader shader;
    return shader;
}

std::vector<float> BevelShader::uniforms(const BevelShaderInputs& in) {
    const BevelEmbossEffect& e = in.effect;
    const BevelTexturePlacement* t = in.texture;
    // The values are matched by position, so any change of order or count has to be made in the
    // program too. Style and technique travel as their enum numbers, which makes the order of
    // those enums part of the contract. A depthPercent of 150 arrives as 1.5.
    return {float(in.field.width()),
            float(in.field.height()),
            float(e.size),
            float(e.depthPercent / 100),
            float(int(e.style)),
            float(int(e.technique)),
            e.direction == BevelDirection::up ? 1.0f : -1.0f,
            float(in.light[0]),
            float(in.light[1]),
            float(in.light[2]),
            float(in.strokeBand.first),
            float(in.strokeBand.second),
            in.glossTable ? 1.0f : 0.0f,
            in.profileTable ? 1.0f : 0.0f,
            e.contour ? float(e.contour->range()) : 1.0f,
            t ? 1.0f : 0.0f,
            t ? float(t->depth) : 0.0f,
            t ? float(t->offset.x()) : 0.0f,
            t ? float(t->offset.y()) : 0.0f,
            t ? float(t->size.width()) : 1.0f,
            t ? float(t->size.height()) : 1.0f,
            e.glossFromLight ? 1.0f : 0.0f};
}

std::optional<QImage> BevelShader::renderAmounts(const BevelShaderInputs& in) const {
    const FragmentProgram* loaded = program();
    if (!loaded || in.field.isNull()) return std::nullopt;
    // Four images are bound in a fixed order, so the field fills the place of a missing one,
    // sampled as nearest; the matching uniform flag is then 0.
    const QImage& gloss = in.glossTable ? *in.glossTable : in.field;
    const QImage& profile = in.profileTable ? *in.profileTable : in.field;
    const QImage& pattern = in.texture ? in.texture->image : in.field;
    Paint paint;
    paint.shader = Shader::fragment(
        *loaded, uniforms(in), {in.field, gloss, profile, pattern},
        {SamplerFilter::nearest, in.glossTable ? SamplerFilter::linear : SamplerFilter::nearest,
         in.profileTable ? SamplerFilter::linear : SamplerFilter::nearest,
         in.texture ? SamplerFilter::linear : SamplerFilter::nearest});
    QImage amounts(in.field.size(), QImage::Format_RGBA8888_Premultiplied);
    if (amounts.isNull()) return std::nullopt;
    // A new QImage has uninitialised pixels, so it is cleared before the canvas draws over it.
    amounts.fill(Qt::transparent);
    Canvas canvas(amounts);
    canvas.drawRect(QRectF(QPointF(0, 0), in.field.size()), paint);
    return amounts;
}

}  // namespace vd
