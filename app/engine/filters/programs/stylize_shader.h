// The legacy stylize program's wrapper: find edges (mode 0) or emboss (mode 1).
#pragma once

#include "framework/canvas/shader.h"
#include "engine/image/shaders/fragment_shader_wrapper.h"

#include <QImage>
#include <QSize>

#include <optional>

namespace vd {

class StylizeShader : public FragmentShaderWrapper {
  public:
    static StylizeShader& instance();

    // amount a factor. Nothing until the program is loaded.
    std::optional<Shader> buildShader(QSize size, const QImage& image, int mode, double amount) const;

  private:
    StylizeShader();
};

}  // namespace vd
