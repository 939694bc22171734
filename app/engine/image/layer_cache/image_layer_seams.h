// What image layer painting asks of owners that come later, each narrow: the develop grade (its
// colour matrix and adjustments shader) and the liquify mesh painter. Until an owner installs
// its part, pictures are drawn without a grade and without liquify.
#pragma once

#include "framework/canvas/shader.h"
#include "engine/image/decode/srgb_decode.h"

#include <QSizeF>

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace vd {

class ImageLayer;
struct ImageAdjustments;

struct ImageLayerGrade {
    // The 4x5 colour matrix of the basic adjustments.
    std::function<std::array<double, 20>(const ImageAdjustments& adjustments)> composedMatrix;
    // The adjustments shader filling a rectangle of `size` at the origin from `picture`, with
    // the colour lookup table (null: none yet, intensity 0) and the tone-curve table (null:
    // none yet); none while the shader is not loaded.
    std::function<std::optional<Shader>(const ImageAdjustments& adjustments, const QImage& picture, QSizeF size,
                                        const QImage* lut, const QImage* toneCurves)>
        buildShader;
    // Whether buildShader can answer now; asked while recording, so that a picture played back
    // later never meets a program that is not there.
    std::function<bool()> isReady;
};

// The picture drawn through the layer's liquify mesh, owned by the liquify cache.
using ImageLiquifyPainter = std::function<ImagePtr(const ImageLayer& layer, const ImagePtr& picture)>;

// Process-wide, UI thread; an empty value removes the part.
void setImageLayerGrade(ImageLayerGrade grade);
const ImageLayerGrade& imageLayerGrade();
void setImageLiquifyPainter(ImageLiquifyPainter painter);
const ImageLiquifyPainter& imageLiquifyPainter();

}  // namespace vd
