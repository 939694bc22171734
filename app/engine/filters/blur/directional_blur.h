// Blurs built from two-tap passes of the directional program: Motion Blur and Radial Blur.
// Repeated passes with doubling tap distances build a wide uniform average out of two samples a
// pixel. Each answers a new image of the input's size.
#pragma once

#include "framework/async/task.h"
#include "engine/filters/blur/blur_shaders.h"

#include <QImage>
#include <QPointF>

namespace vd {

struct FilterRunContext;

enum class RadialMethod { spin, zoom };
enum class RadialQuality { draft, good, best };

// The two-tap passes an average over a path of extent pixels takes with samples at most maxStep
// apart: 0 when the extent is below half a pixel, else ceil(log2(extent / maxStep)) in 1..14.
int uniformAveragePassCount(double extent, double maxStep);

// The average of the image over the motion parameter range b..a; scale turns a parameter span
// into the longest path in pixels.
Task<QImage> uniformAverage(QImage image, BlurMotion motion, const FilterRunContext& context, double a, double b,
                            double maxStep, double scale);
// One directional pass: the mean of the taps a and b, or (jittered) of the range between them.
Task<QImage> directionalPass(QImage image, BlurMotion motion, bool jitter, double a, double b);

// distance in pixels; angles run counter-clockwise on screen. Edge pixels extend outwards.
Task<QImage> motionBlur(QImage image, const FilterRunContext& context, double angleDegrees, double distance);
// amount 1..100: degrees swept (spin) or a zoom down to 1 - amount / 200.
Task<QImage> radialBlur(QImage image, QPointF center, RadialMethod method, RadialQuality quality,
                        const FilterRunContext& context, double amount);

}  // namespace vd
