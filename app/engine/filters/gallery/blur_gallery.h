// The Blur Gallery: the enabled pins' lens passes (iris and tilt-shift, in list order), then
// their spin passes, each blurring the result of the one before, then grain in the blurred
// areas. Always answers a new image of the input's size.
#pragma once

#include "framework/async/task.h"
#include "engine/filters/gallery/gallery_geometry.h"

#include <QImage>
#include <QPointF>

#include <vector>

namespace vd {

struct FilterInput;
class FilterValues;
struct FilterRunContext;

// The input and its six blur levels: level k about 2^k pixels of blur, at half that resolution.
std::vector<QImage> galleryPyramid(const QImage& image, const FilterRunContext& context);

// taps: 64 or 32; bokeh and bokehColor 0..1; noiseOrigin the negated content origin.
Task<QImage> galleryLensPass(QImage image, QPointF noiseOrigin, LensPinGeometry geometry,
                             const FilterRunContext& context, int taps, double bokeh, double bokehColor);
Task<QImage> gallerySpinPass(QImage image, SpinPinGeometry geometry, const FilterRunContext& context);

Task<QImage> runBlurGallery(FilterInput input, FilterValues values, const FilterRunContext& context);

// Binds "blur_gallery".
void bindBlurGalleryRun();

}  // namespace vd
