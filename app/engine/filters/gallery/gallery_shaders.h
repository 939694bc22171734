// The wrappers of the Blur Gallery's lens and spin programs.
#pragma once

#include "framework/canvas/shader.h"
#include "engine/image/shaders/fragment_shader_wrapper.h"

#include <QImage>

#include <optional>
#include <vector>

namespace vd {

class GalleryLensShader : public FragmentShaderWrapper {
  public:
    static GalleryLensShader& instance();
    // levels: the input and its six pyramid images. Nothing until the program is loaded.
    std::optional<Shader> buildShader(std::vector<float> uniforms, const std::vector<QImage>& levels,
                                      const QImage& noise) const;

  private:
    GalleryLensShader();
};

class GallerySpinShader : public FragmentShaderWrapper {
  public:
    static GallerySpinShader& instance();
    std::optional<Shader> buildShader(std::vector<float> uniforms, const QImage& image) const;

  private:
    GallerySpinShader();
};

}  // namespace vd
