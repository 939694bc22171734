// The Gaussian blur of the filters with a cost bounded whatever the radius: up to a standard
// deviation of kDirectBlurSigma the canvas's kernel runs on the image itself; above it the image
// is averaged down by a whole factor, blurred there at a deviation near kReducedBlurSigma and
// interpolated back up. A blur that wide has no detail the reduced grid cannot carry, and its
// taps per pixel stay below a hundred instead of reaching six thousand. Large images are blurred
// in bands of rows (each with the kernel's reach above and below, so the result is the same), and
// the run's cancellation is tested between them.
#pragma once

#include <QImage>

namespace vd {

struct FilterRunContext;

inline constexpr double kDirectBlurSigma = 32;
inline constexpr double kReducedBlurSigma = 16;

// image in Format_RGBA8888_Premultiplied; edges repeat outwards. Synchronous: call it off the
// UI thread. Throws FilterCancelledSignal once the context is cancelled.
QImage budgetedGaussianBlur(const QImage& image, double sigma, const FilterRunContext& context);

// The whole factor the image is reduced by for a deviation (1: not reduced).
int gaussianReduction(double sigma);

}  // namespace vd
