// The wrappers of the directional and smart blur programs, and the one drawing step they share:
// a shader filled over a width x height image.
#pragma once

#include "framework/async/task.h"
#include "framework/canvas/shader.h"
#include "engine/image/shaders/fragment_shader_wrapper.h"

#include <QImage>
#include <QPointF>

namespace vd {

struct FilterRunContext;

// How the directional program moves its samples; taps are pixels along direction for a
// translation, radians about center for a spin and natural logarithms of a scale about center
// for a zoom.
struct BlurMotion {
    enum class Kind { translate = 0, spin = 1, zoom = 2 };
    Kind kind = Kind::translate;
    QPointF center;
    QPointF direction;

    static BlurMotion translate(QPointF direction) { return {Kind::translate, {}, direction}; }
    static BlurMotion spin(QPointF center) { return {Kind::spin, center, {}}; }
    static BlurMotion zoom(QPointF center) { return {Kind::zoom, center, {}}; }
};

class DirectionalBlurShader : public FragmentShaderWrapper {
  public:
    static DirectionalBlurShader& instance();
    // Nothing until the program is loaded.
    std::optional<Shader> buildShader(const QImage& image, const QImage& noise, const BlurMotion& motion, double a,
                                      double b, bool jitter) const;

  private:
    DirectionalBlurShader();
};

class SmartBlurShader : public FragmentShaderWrapper {
  public:
    static SmartBlurShader& instance();
    // uniforms: the program's eleven, in its order.
    std::optional<Shader> buildShader(const QImage& source, const QImage& noise, std::vector<float> uniforms) const;

  private:
    SmartBlurShader();
};

// Loads the wrapper's program, refusing with "This filter could not start - try again" when it
// cannot be had.
Task<void> requireProgram(FragmentShaderWrapper& wrapper);

// The shared noise texture, built on first use.
Task<QImage> blurNoiseTexture();

}  // namespace vd
