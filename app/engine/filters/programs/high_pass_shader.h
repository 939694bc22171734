// The high pass program's wrapper: the input minus its blur, around mid-grey.
#pragma once

#include "framework/canvas/shader.h"
#include "engine/image/shaders/fragment_shader_wrapper.h"

#include <QImage>
#include <QSize>

#include <optional>

namespace vd {

class HighPassShader : public FragmentShaderWrapper {
  public:
    static HighPassShader& instance();

    // Nothing until the program is loaded.
    std::optional<Shader> buildShader(const QImage& blurred, QSize size, const QImage& input) const;

  private:
    HighPassShader();
};

}  // namespace vd
