// The picture behind the device: a photo cropped to the frame's aspect, else a gradient, else
// none. Its longer side is 1536 pixels.
#pragma once

#include "core/fill/gradient_fill.h"
#include "framework/async/task.h"

#include <QImage>
#include <QRectF>
#include <QSize>

#include <optional>
#include <string>

namespace vd {

inline constexpr int kShowcaseBackdropFillEdge = 1536;

// 1536 × round(1536 ÷ a) for a ≥ 1, else round(1536 × a) × 1536, each side at least 1.
QSize showcaseBackdropFillSize(double aspect);
// The largest rectangle of aspect centred in a width × height picture.
QRectF showcaseBackdropCoverRect(double width, double height, double aspect);

// A photo wins over the gradient; none when neither gives a picture.
std::optional<QImage> buildShowcaseBackdropFill(const std::optional<GradientFill>& gradient,
                                                const std::optional<QImage>& photo, double aspect);

// The fill for a photo file: decoded at the fill's size and drawn off the UI thread; the gradient
// (or none) when the file is missing or does not decode.
Task<std::optional<QImage>> showcaseBackdropFill(std::optional<GradientFill> gradient,
                                                 std::optional<std::string> imagePath, double aspect);

}  // namespace vd
