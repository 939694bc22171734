/*
 * Flattens the blend-if ranges, channel switches and mode into one float list and binds it with
 * the two images to the loaded program. The list is positional, so its order and the image order
 * must change together with the program.
 */
#include "engine/image/shaders/extended_blend_shader.h"

#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "layers/base/blend_if.h"
#include "layers/base/channel_mask.h"

namespace vd {
namespace {

// Maps 0 to 255 levels onto 0 to 1, so 51 becomes 0.2, and adds four floats in the order low
// start, low end, high start, high end.
void appendRange(std::vector<float>& out, const BlendIfRange& range) {
    for (int level : {range.lowStart, range.lowEnd, range.highStart, range.highEnd})
        out.push_back(static_cast<float>(level) / 255.0f);
}

}  // namespace

ExtendedBlendShader::ExtendedBlendShader() : FragmentShaderWrapper(kExtendedBlendProgram) {}

ExtendedBlendShader& ExtendedBlendShader::instance() {
    static ExtendedBlendShader shader;
    return shader;
}

std::vector<float> ExtendedBlendShader::uniforms(const BlendIf& blendIf, const ChannelMask& channels, int modeCode,
                                                 QSize size) {
    std::vector<float> out{static_cast<float>(size.width()), static_cast<float>(size.height()),
                           static_cast<float>(modeCode), static_cast<float>(blendIf.shaderChannel())};
    // The current range goes before the under range; with four floats ahead and three channel
    // switches behind, the list holds 15.
    appendRange(out, blendIf.current);
    appendRange(out, blendIf.under);
    for (bool on : {channels.r, channels.g, channels.b}) out.push_back(on ? 1.0f : 0.0f);
    return out;
}

std::optional<Shader> ExtendedBlendShader::buildShader(const QImage& backdrop, const BlendIf& blendIf,
                                                       const ChannelMask& channels, int modeCode, QSize size,
                                                       const QImage& layer) const {
    const FragmentProgram* loaded = program();
    if (!loaded) return std::nullopt;
    return Shader::fragment(*loaded, uniforms(blendIf, channels, modeCode, size), {backdrop, layer},
                            {SamplerFilter::nearest, SamplerFilter::nearest});
}

}  // namespace vd
