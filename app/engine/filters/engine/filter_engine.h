// The image operations the filters call: a Gaussian blur with clamped edges, the high pass and
// unsharp mask built on it, and the legacy stylize, wave, pinch and pixelate. Each answers a new
// image of the input's size and leaves the input alone; with nothing to do, or without its
// pixel program, it answers a plain copy. Sizes are image pixels. The pixel work runs off the
// calling thread, which resumes with the result.
#pragma once

#include "framework/async/task.h"
#include "engine/filters/model/filter_run_context.h"

#include <QImage>

#include <functional>

namespace vd {

class FilterEngine {
  public:
    // radius: the blur's sigma; wide ones run at a reduced scale (budgetedGaussianBlur). The
    // context is tested between bands of rows; a cancelled run throws FilterCancelledSignal.
    static Task<QImage> gaussianBlur(QImage image, double radius,
                                     const FilterRunContext& context = FilterRunContext::never());
    static Task<QImage> highPass(QImage image, double radius,
                                 const FilterRunContext& context = FilterRunContext::never());
    // amount a factor (1 = 100 %), radius the blur's sigma, threshold in 8-bit levels.
    static Task<QImage> unsharpMask(QImage image, double amount, double radius, double threshold,
                                    const FilterRunContext& context = FilterRunContext::never());
    // mode 0 find edges, 1 emboss; amount a factor.
    static Task<QImage> stylize(QImage image, int mode, double amount);
    // Columns move up and down by sin(x / wavelength 2 pi) amplitude; a wavelength below 1 is 1.
    static Task<QImage> wave(QImage image, double amplitude, double wavelength);
    // amount -1..1: positive magnifies the centre, negative pinches; nothing outside the
    // inscribed circle moves.
    static Task<QImage> pinch(QImage image, double amount);
    // Cells of about cellSize pixels anchored at the top-left corner.
    static Task<QImage> pixelate(QImage image, double cellSize);

    using Mapping = std::function<QPointF(double x, double y, double width, double height)>;
    // The image drawn through a 65 x 65 vertex mesh whose vertices the mapping moves; what no
    // triangle covers stays transparent. Synchronous.
    static QImage meshWarp(const QImage& image, const Mapping& mapping);
    // The pinch mapping of one point of a width x height image.
    static QPointF pinchPoint(double x, double y, double width, double height, double amount);
};

}  // namespace vd
