/*
 * Builds image filters of each kind and compares them. The same two numbers hold sigmas for a blur
 * and radii for erode and dilate, so the kind must be known to read them. Composed filters form a
 * tree of shared, constant nodes.
 */
#include "framework/canvas/image_filter.h"

namespace vd {

ImageFilter ImageFilter::blur(double sigmaX, double sigmaY, TileMode tileMode) {
    ImageFilter filter(Kind::blur);
    filter._x = sigmaX;
    filter._y = sigmaY;
    filter._tileMode = tileMode;
    return filter;
}

ImageFilter ImageFilter::erode(double radiusX, double radiusY) {
    ImageFilter filter(Kind::erode);
    filter._x = radiusX;
    filter._y = radiusY;
    return filter;
}

ImageFilter ImageFilter::dilate(double radiusX, double radiusY) {
    ImageFilter filter(Kind::dilate);
    filter._x = radiusX;
    filter._y = radiusY;
    return filter;
}

ImageFilter ImageFilter::matrix(const QTransform& transform, FilterQuality quality) {
    ImageFilter filter(Kind::matrix);
    filter._transform = transform;
    filter._quality = quality;
    return filter;
}

ImageFilter ImageFilter::compose(const ImageFilter& outer, const ImageFilter& inner) {
    ImageFilter filter(Kind::compose);
    // Both filters are copied, so the result does not depend on the caller's objects; children of
    // an already composed filter are shared, not duplicated.
    filter._outer = std::make_shared<const ImageFilter>(outer);
    filter._inner = std::make_shared<const ImageFilter>(inner);
    return filter;
}

bool ImageFilter::operator==(const ImageFilter& other) const {
    if (_kind != other._kind) return false;
    // Both sides are known to be compose here, so the pointers are set. Comparing what they point
    // to makes separately built but equal trees compare equal.
    if (_kind == Kind::compose) return *_outer == *other._outer && *_inner == *other._inner;
    return _x == other._x && _y == other._y && _tileMode == other._tileMode && _transform == other._transform &&
           _quality == other._quality;
}

}  // namespace vd
