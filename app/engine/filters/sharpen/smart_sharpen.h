// Smart Sharpen: the source sharpened against a Gaussian, lens or motion blur of itself, held
// back in the shadows and highlights by tone masks and below a noise threshold.
#pragma once

#include "framework/async/task.h"
#include "framework/canvas/shader.h"
#include "engine/image/shaders/fragment_shader_wrapper.h"

#include <QImage>

#include <cmath>
#include <optional>

namespace vd {

struct FilterRunContext;

enum class SmartSharpenRemove { gaussian, lens, motion };

// The motion-blur length that matches a Gaussian sigma of 1.
inline const double kSmartSharpenMotionLengthPerSigma = std::sqrt(12.0);

struct SharpenTone {
    double fade = 0;        // 0..1
    double radius = 0;      // pixels
    double tonalWidth = 0;  // 0..1
    bool active() const { return fade > 0 && tonalWidth > 0; }
};

class SmartSharpenShader : public FragmentShaderWrapper {
  public:
    static SmartSharpenShader& instance();
    // Nothing until the program is loaded.
    std::optional<Shader> buildShader(const QImage& blurred, const QImage& source, const QImage& shadowMask,
                                      const QImage& highlightMask, double amount, double noise,
                                      const SharpenTone& shadow, const SharpenTone& highlight) const;

  private:
    SmartSharpenShader();
};

// The mask of a tone: the source blurred over the tone's radius, or the source itself (not a
// copy) when the tone is not active.
Task<QImage> smartSharpenToneMask(QImage image, SharpenTone tone, const FilterRunContext& context);

// amount a fraction (1 = 100 %), angle in degrees, radius in pixels, reduceNoise 0..1.
Task<QImage> smartSharpen(QImage image, SharpenTone highlight, SmartSharpenRemove remove,
                          const FilterRunContext& context, SharpenTone shadow, double amount, double angle,
                          double radius, double reduceNoise);

}  // namespace vd
