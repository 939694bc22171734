// Smart Blur: the smart blur program drawn in bands, once for the blur and once more for the
// edges in the two edge modes.
#pragma once

#include "framework/async/task.h"

#include <QImage>
#include <QPointF>

namespace vd {

struct FilterRunContext;

enum class SmartBlurMode { normal, edgeOnly, overlayEdge };
// The whole number each level hands to the program: the grid's half size in samples.
enum class SmartBlurQuality { low = 2, medium = 3, high = 4 };

// radius in pixels, threshold in levels; noiseOrigin: where the image's top-left lies in the
// document's pixels, so that the grain stays put whatever the padding.
Task<QImage> smartBlur(QImage image, SmartBlurMode mode, SmartBlurQuality quality, const FilterRunContext& context,
                       double radius, double threshold, bool jitter = true, QPointF noiseOrigin = {});

}  // namespace vd
