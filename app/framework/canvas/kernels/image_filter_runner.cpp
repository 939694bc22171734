#include "framework/canvas/kernels/image_filter_runner.h"

#include "framework/canvas/kernels/gaussian_blur.h"
#include "framework/canvas/kernels/image_allocation.h"
#include "framework/canvas/kernels/morphology.h"

#include <QPainter>

#include <cmath>

namespace vd::kernels {

namespace {

int deviceRadius(double radius, double scale) {
    const double r = radius * scale;
    return std::isfinite(r) && r > 0 ? int(std::lround(std::min(r, 4096.0))) : 0;
}

PlacedImage transformed(const ImageFilter& filter, const PlacedImage& input, const QTransform& ctm) {
    if (!ctm.isInvertible() || !filter.transform().isInvertible()) return input;
    // The filter's matrix acts in local units: device -> local -> matrix -> device.
    const QTransform device = ctm.inverted() * filter.transform() * ctm;
    const QRectF from(input.origin, input.image.size());
    const QRect to = device.mapRect(from).toAlignedRect();
    if (to.isEmpty() || std::int64_t(to.width()) * to.height() > kMaxImagePixels) return {QImage(), to.topLeft()};
    QImage out(to.size(), QImage::Format_RGBA8888_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, filter.quality() != FilterQuality::none);
    painter.setTransform(QTransform::fromTranslate(input.origin.x(), input.origin.y()) * device *
                         QTransform::fromTranslate(-to.left(), -to.top()));
    painter.drawImage(QPointF(0, 0), input.image);
    painter.end();
    return {out, to.topLeft()};
}

}  // namespace

double axisScaleX(const QTransform& ctm) {
    return std::hypot(ctm.m11(), ctm.m12());
}
double axisScaleY(const QTransform& ctm) {
    return std::hypot(ctm.m21(), ctm.m22());
}

int imageFilterReach(const ImageFilter& filter, const QTransform& ctm) {
    switch (filter.kind()) {
        case ImageFilter::Kind::blur:
            return std::max(gaussianRadius(filter.x() * axisScaleX(ctm)),
                            gaussianRadius(filter.y() * axisScaleY(ctm))) +
                   1;
        case ImageFilter::Kind::erode:
            return 0;
        case ImageFilter::Kind::dilate:
            return std::max(deviceRadius(filter.x(), axisScaleX(ctm)), deviceRadius(filter.y(), axisScaleY(ctm)));
        case ImageFilter::Kind::matrix:
            return -1;
        case ImageFilter::Kind::compose: {
            const int outer = imageFilterReach(filter.outer(), ctm);
            const int inner = imageFilterReach(filter.inner(), ctm);
            return outer < 0 || inner < 0 ? -1 : outer + inner;
        }
    }
    return -1;
}

PlacedImage applyImageFilter(const ImageFilter& filter, PlacedImage input, const QTransform& ctm) {
    if (input.image.isNull()) return input;
    switch (filter.kind()) {
        case ImageFilter::Kind::blur: {
            BlurredImage blurred = gaussianBlur(input.image, filter.x() * axisScaleX(ctm), filter.y() * axisScaleY(ctm),
                                                filter.tileMode());
            return {std::move(blurred.image), input.origin + blurred.offset};
        }
        case ImageFilter::Kind::erode:
        case ImageFilter::Kind::dilate: {
            const bool dilate = filter.kind() == ImageFilter::Kind::dilate;
            MorphedImage morphed = morphology(input.image, deviceRadius(filter.x(), axisScaleX(ctm)),
                                              deviceRadius(filter.y(), axisScaleY(ctm)), dilate);
            return {std::move(morphed.image), input.origin + morphed.offset};
        }
        case ImageFilter::Kind::matrix:
            return transformed(filter, input, ctm);
        case ImageFilter::Kind::compose:
            return applyImageFilter(filter.outer(), applyImageFilter(filter.inner(), std::move(input), ctm), ctm);
    }
    return input;
}

}  // namespace vd::kernels
