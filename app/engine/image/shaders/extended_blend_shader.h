// The shader of the blend modes the canvas lacks, of blend-if ranges and of switched-off colour
// channels: the layer image blended over the backdrop image, both of one size.
#pragma once

#include "framework/canvas/shader.h"
#include "engine/image/shaders/fragment_shader_wrapper.h"

#include <QImage>
#include <QSize>

#include <optional>
#include <vector>

namespace vd {

struct BlendIf;
struct ChannelMask;

class ExtendedBlendShader : public FragmentShaderWrapper {
  public:
    static ExtendedBlendShader& instance();

    // modeCode: the extended mode's code, or -1 for none. Nothing until the program is loaded.
    std::optional<Shader> buildShader(const QImage& backdrop, const BlendIf& blendIf, const ChannelMask& channels,
                                      int modeCode, QSize size, const QImage& layer) const;

    // The program's uniforms in its order.
    static std::vector<float> uniforms(const BlendIf& blendIf, const ChannelMask& channels, int modeCode, QSize size);

  private:
    ExtendedBlendShader();
};

}  // namespace vd
