// The unsharp mask program's wrapper: amount times the detail the blur removed, where it
// exceeds a threshold, the knee softening the step.
#pragma once

#include "framework/canvas/shader.h"
#include "engine/image/shaders/fragment_shader_wrapper.h"

#include <QImage>
#include <QSize>

#include <optional>
#include <vector>

namespace vd {

class UnsharpMaskShader : public FragmentShaderWrapper {
  public:
    static UnsharpMaskShader& instance();

    // amount a factor (1 = 100 %); threshold and knee 0..1. Nothing until the program is loaded.
    std::optional<Shader> buildShader(const QImage& blurred, QSize size, const QImage& input, double amount,
                                      double threshold, double knee = 0) const;
    static std::vector<float> uniforms(QSize size, double amount, double threshold, double knee);

  private:
    UnsharpMaskShader();
};

}  // namespace vd
