// The gradient fill's program wrapper: the ramp's stops written into the program's 108
// uniforms. Tells its listeners when the program arrives, so gradient fills can draw again.
#pragma once

#include "framework/canvas/shader.h"
#include "framework/notify/change_notifier.h"
#include "engine/image/shaders/fragment_shader_wrapper.h"

#include <QPointF>

#include <cstdint>

#include <optional>
#include <vector>

namespace vd {

class GradientRamp;
enum class GradientShape : std::uint8_t;

class GradientRampShader : public FragmentShaderWrapper, public ChangeNotifier {
  public:
    static GradientRampShader& instance();

    // As the base's, telling the listeners once the program has arrived.
    void preload();
    void ensureReady() noexcept;

    std::optional<Shader> buildShader(bool dither, QPointF end, const GradientRamp& ramp, bool reverse,
                                      GradientShape shape, double aspect, QPointF origin) const;
    static std::vector<float> uniforms(bool dither, QPointF end, const GradientRamp& ramp, bool reverse,
                                       GradientShape shape, double aspect, QPointF origin);

    // A stop midpoint's exponent: ln 0.5 / ln(clamp(m, 0.05, 0.95)), exactly 1 at 0.5.
    static double exponent(double midpoint);

  private:
    GradientRampShader();
};

}  // namespace vd
