/*
 * Holds one process-wide slot for the grade and one for the liquify painter, each empty until a
 * setter moves a value in; the getters return references to those same slots, so a later set shows
 * through them.
 */
#include "engine/image/layer_cache/image_layer_seams.h"

namespace vd {
namespace {

ImageLayerGrade& installedGrade() {
    static ImageLayerGrade grade;
    return grade;
}

ImageLiquifyPainter& installedLiquify() {
    static ImageLiquifyPainter painter;
    return painter;
}

}  // namespace

void setImageLayerGrade(ImageLayerGrade grade) {
    installedGrade() = std::move(grade);
}

const ImageLayerGrade& imageLayerGrade() {
    return installedGrade();
}

void setImageLiquifyPainter(ImageLiquifyPainter painter) {
    installedLiquify() = std::move(painter);
}

const ImageLiquifyPainter& imageLiquifyPainter() {
    return installedLiquify();
}

}  // namespace vd
