// Grading whole pictures with a develop value: through the adjustments program when the value
// needs it and the program is loaded, else through the colour matrix (which carries brightness,
// contrast, saturation, hue, temperature and tint only). UI thread, but for the grades made for
// playback.
#pragma once

#include "framework/async/task.h"

#include <QImage>
#include <QSizeF>

#include <functional>
#include <optional>
#include <string>

namespace vd {

class AdjustmentLayer;
class Canvas;
struct ImageAdjustments;

// True when the value needs the program and it is loaded; never starts a load.
bool adjustmentsUseShader(const ImageAdjustments& adjustments);
// Loads the program unless it is loaded or has failed; whether it is loaded now.
bool ensureAdjustmentShaderReady();

// Draws image graded into the rectangle (0, 0, size) of canvas; the tables may be null.
void paintGradedImage(const ImageAdjustments& adjustments, Canvas& canvas, const QImage* curveTexture,
                      const QImage* lutImage, QSizeF size, const QImage& image);
// The graded image at once, of image's size, with the tables given (null: left out).
QImage gradeImageSync(const ImageAdjustments& adjustments, const QImage* curveTexture, const QImage* lutImage,
                      const QImage& image);
// The graded image once its LUT and tone-curve table (kept under key) are loaded, graded off the
// calling thread; none when the value needs the program and it cannot be loaded.
Task<std::optional<QImage>> gradeImageForBake(ImageAdjustments adjustments, std::string key, QImage image);
// Drops the tone-curve table a bake kept under key.
void releaseBakeCurveTexture(const std::string& key);

// How an adjustment layer grades what lies below it, with the tables the caches hold now (read
// on the UI thread; a missing one is asked for and left out of this frame); empty when the value
// changes nothing. The grade holds values only and runs on any thread; its result is kept in the
// graded image cache by the backdrop's identity and the value.
std::function<std::optional<QImage>(const QImage& image)> adjustmentLayerGrade(const AdjustmentLayer& layer);
// adjustmentLayerGrade(layer) run over image at once.
std::optional<QImage> gradeBelowAdjustmentLayer(const QImage& image, const AdjustmentLayer& layer);

}  // namespace vd
