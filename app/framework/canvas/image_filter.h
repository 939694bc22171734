// Filters that work on the pixels of a layer (or of one draw call) as a whole: blur,
// erode, dilate, transform and compositions of those.
#pragma once

#include "framework/canvas/tile_mode.h"

#include <QTransform>

#include <cstdint>
#include <memory>

namespace vd {

class ImageFilter {
  public:
    enum class Kind : std::uint8_t { blur, erode, dilate, matrix, compose };

    // Gaussian blur with standard deviations in local units (scaled by the canvas transform).
    // With decal the result spreads beyond its input; the other modes tile the input's edge
    // and keep the input's bounds.
    static ImageFilter blur(double sigmaX, double sigmaY, TileMode tileMode = TileMode::clamp);
    // Minimum (erode) or maximum (dilate) over a (2r+1)-square, radii in local units.
    static ImageFilter erode(double radiusX, double radiusY);
    static ImageFilter dilate(double radiusX, double radiusY);
    // Transforms the input by a matrix in local coordinates.
    static ImageFilter matrix(const QTransform& transform, FilterQuality quality = FilterQuality::low);
    // outer(inner(input)).
    static ImageFilter compose(const ImageFilter& outer, const ImageFilter& inner);

    Kind kind() const { return _kind; }
    double x() const { return _x; }
    double y() const { return _y; }
    TileMode tileMode() const { return _tileMode; }
    const QTransform& transform() const { return _transform; }
    FilterQuality quality() const { return _quality; }
    const ImageFilter& outer() const { return *_outer; }
    const ImageFilter& inner() const { return *_inner; }

    bool operator==(const ImageFilter& other) const;

  private:
    explicit ImageFilter(Kind kind) : _kind(kind) {}

    Kind _kind;
    double _x = 0;
    double _y = 0;
    TileMode _tileMode = TileMode::clamp;
    QTransform _transform;
    FilterQuality _quality = FilterQuality::low;
    std::shared_ptr<const ImageFilter> _outer;
    std::shared_ptr<const ImageFilter> _inner;
};

}  // namespace vd
