/*
 * Draws paths, images, meshes and text into a QImage under a stack of clips and offscreen layers.
 * A plain draw goes straight onto the target through QPainter; others become a row shader's
 * colours, often with an 8-bit coverage, which composite blends through the clip mask. Image
 * filters mostly go through a temporary layer. saveLayer pushes both a frame and a layer, and
 * restore pops them in step and composites the layer onto what lies below. Clips and bounds are
 * kept in device coordinates; the target's origin is subtracted where pixels are touched.
 */
#include "framework/canvas/raster_device.h"

#include "framework/async/worker_pool.h"
#include "framework/canvas/kernels/backdrop_filter.h"
#include "framework/canvas/kernels/band_runner.h"
#include "framework/canvas/kernels/blend_row.h"
#include "framework/canvas/kernels/color_filter_row.h"
#include "framework/canvas/kernels/gaussian_blur.h"
#include "framework/canvas/kernels/image_allocation.h"
#include "framework/canvas/kernels/image_filter_runner.h"
#include "framework/canvas/kernels/mesh_rasterizer.h"
#include "framework/canvas/kernels/pixel_math.h"
#include "framework/canvas/kernels/row_shader.h"
#include "framework/canvas/paragraph.h"
#include "framework/canvas/private_path.h"
#include "framework/canvas/shader_data.h"
#include "framework/canvas/to_qcolor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {

namespace {

using u8 = std::uint8_t;
using kernels::RowShader;

// Coordinates are kept well inside int range; anything beyond is off every image anyway.
constexpr double kCoordinateLimit = 1 << 24;

// The smallest whole-pixel rectangle that covers r: 1.2 to 3.7 gives pixels 1 to 3. The negated
// comparisons also turn a size that is not a number into an empty rectangle, as they do a negative
// one.
QRect roundOut(const QRectF& r) {
    if (!(r.width() >= 0) || !(r.height() >= 0)) return {};
    // The clamp must come before the cast to int, which is undefined for a double outside int's
    // range. QRect's corners are inclusive, hence the - 1 on the far one.
    const double left = std::clamp(std::floor(r.left()), -kCoordinateLimit, kCoordinateLimit);
    const double top = std::clamp(std::floor(r.top()), -kCoordinateLimit, kCoordinateLimit);
    const double right = std::clamp(std::ceil(r.right()), -kCoordinateLimit, kCoordinateLimit);
    const double bottom = std::clamp(std::ceil(r.bottom()), -kCoordinateLimit, kCoordinateLimit);
    return QRect(QPoint(int(left), int(top)), QPoint(int(right) - 1, int(bottom) - 1));
}

// Rounds the edges, not the size, so rectangles that share an edge still meet without gap or
// overlap: 0 to 2.4 and 2.4 to 5 give pixels 0 to 1 and 2 to 4. A sliver such as 2.1 to 2.4 comes
// out empty.
QRect roundNearest(const QRectF& r) {
    const double left = std::clamp(std::round(r.left()), -kCoordinateLimit, kCoordinateLimit);
    const double top = std::clamp(std::round(r.top()), -kCoordinateLimit, kCoordinateLimit);
    const double right = std::clamp(std::round(r.right()), -kCoordinateLimit, kCoordinateLimit);
    const double bottom = std::clamp(std::round(r.bottom()), -kCoordinateLimit, kCoordinateLimit);
    return QRect(QPoint(int(left), int(top)), QPoint(int(right) - 1, int(bottom) - 1));
}

bool onPixelGrid(const QRectF& r) {
    // The tolerance absorbs the rounding of matrix arithmetic: 3.00005 counts as whole, 3.001 does
    // not.
    auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-4; };
    return whole(r.left()) && whole(r.top()) && whole(r.right()) && whole(r.bottom());
}

// An image of zeros, transparent or without coverage, to paint or blend into. An empty size gives
// a null image, which compositeLayer tests for; one above the pixel limit throws. The count is
// taken in 64 bits because width times height can overflow an int.
QImage blankImage(QSize size, QImage::Format format) {
    if (size.isEmpty()) return {};
    if (std::int64_t(size.width()) * size.height() > kernels::kMaxImagePixels)
        throw std::runtime_error("Canvas: offscreen image too large");
    QImage image = kernels::allocateImage(size, format);
    image.fill(0);
    return image;
}

// Pen or brush for the paint's geometry, in the given colour.
void preparePainter(QPainter& painter, const Paint& paint, bool stroke, const QColor& color) {
    if (stroke) {
        QPen pen(color);
        pen.setWidthF(paint.strokeWidth);
        // A width of zero or less becomes a hairline, one device pixel wide at any scale, where an
        // ordinary pen would be scaled by the transform.
        pen.setCosmetic(paint.strokeWidth <= 0);
        pen.setCapStyle(paint.strokeCap == StrokeCap::round    ? Qt::RoundCap
                        : paint.strokeCap == StrokeCap::square ? Qt::SquareCap
                                                               : Qt::FlatCap);
        pen.setJoinStyle(paint.strokeJoin == StrokeJoin::round   ? Qt::RoundJoin
                         : paint.strokeJoin == StrokeJoin::bevel ? Qt::BevelJoin
                                                                 : Qt::SvgMiterJoin);
        pen.setMiterLimit(paint.strokeMiterLimit);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
    } else {
        // A new QPainter has a black pen, which would outline the filled shape.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
    }
}

// How far a stroke reaches beyond the path, in local units.
double strokeOutset(const Paint& paint) {
    // An upper bound, not the exact reach: half the width, lengthened for the sharpest miter the
    // limit allows and for a square cap's corner. Width 4 with miter limit 4 gives 8, and about
    // 11.3 with square caps.
    double outset = std::max(paint.strokeWidth, 0.0) / 2;
    if (paint.strokeJoin == StrokeJoin::miter) outset *= std::max(paint.strokeMiterLimit, 1.0);
    if (paint.strokeCap == StrokeCap::square) outset *= std::sqrt(2.0);
    return outset;
}

// The outset is added before mapping, so it scales with the transform as the stroke itself does.
// Under a rotation mapRect gives the box around the turned rectangle, larger than the shape but
// never smaller.
QRectF deviceBoundsOf(const QRectF& local, double localOutset, const QTransform& ctm) {
    const QRectF grown = local.adjusted(-localOutset, -localOutset, localOutset, localOutset);
    // One more pixel for anti-aliasing and hairlines.
    return ctm.mapRect(grown).adjusted(-1, -1, 1, 1);
}

// The shader's colours with a colour filter applied after them.
class FilteredShader final : public RowShader {
  public:
    FilteredShader(std::unique_ptr<RowShader> inner, const ColorFilter& filter)
        : _inner(std::move(inner)), _filter(filter) {}
    // The filter rewrites in place the row the inner shader has just written, so the caller's one
    // buffer serves both.
    void shade(int x0, int y, int count, u8* rgba) const override {
        _inner->shade(x0, y, count, rgba);
        _filter.apply(rgba, count);
    }

  private:
    std::unique_ptr<RowShader> _inner;
    kernels::ColorFilterRow _filter;
};

// The pixels of an image placed in device space, scaled by an alpha.
class PlacedImageShader final : public RowShader {
  public:
    // Keeps a bare pointer to the pixels, not the image: the image must outlive the shader and
    // keep its buffer meanwhile. It must have four bytes a pixel, and alpha lies in 0..255.
    PlacedImageShader(const QImage& image, QPoint origin, std::uint32_t alpha)
        : _bits(image.constBits()), _stride(image.bytesPerLine()), _origin(origin), _alpha(alpha) {}
    // At full alpha the image's own row serves as the source, which spares composite a copy; null
    // sends it to shade instead. Neither method checks bounds, so the requested span must lie
    // inside the placed image.
    const u8* directRow(int x0, int y) const override {
        return _alpha == 255 ? _bits + (y - _origin.y()) * _stride + std::int64_t(x0 - _origin.x()) * 4 : nullptr;
    }
    void shade(int x0, int y, int count, u8* rgba) const override {
        const u8* row = _bits + (y - _origin.y()) * _stride + std::int64_t(x0 - _origin.x()) * 4;
        if (_alpha == 255) {
            std::copy_n(row, std::size_t(count) * 4, rgba);
            return;
        }
        // Premultiplied pixels fade by scaling all four channels alike, colour as well as alpha.
        for (int i = 0; i < count * 4; ++i) rgba[i] = kernels::mulDiv255(row[i], _alpha);
    }

  private:
    const u8* _bits;
    std::int64_t _stride;
    QPoint _origin;
    std::uint32_t _alpha;
};

// Combines an original coverage with its blur per blur style (both Alpha8; original placed
// at originOffset inside the blurred image).
void applyBlurStyle(QImage& blurred, const QImage& original, QPoint originOffset, BlurStyle style) {
    if (style == BlurStyle::normal) return;
    for (int y = 0; y < blurred.height(); ++y) {
        u8* b = blurred.scanLine(y);
        const int oy = y - originOffset.y();
        const u8* o = oy >= 0 && oy < original.height() ? original.constScanLine(oy) : nullptr;
        for (int x = 0; x < blurred.width(); ++x) {
            const int ox = x - originOffset.x();
            // Beyond the original's edge its coverage counts as 0. There solid and outer keep the
            // blur as it is and inner gives nothing.
            const std::uint32_t src = o && ox >= 0 && ox < original.width() ? o[ox] : 0;
            const std::uint32_t blur = b[x];
            switch (style) {
                case BlurStyle::solid:
                    // The union of both coverages, which cannot pass 255: 200 and 100 give 300 -
                    // 78 = 222. Adding them alone would wrap around in a byte.
                    b[x] = u8(src + blur - kernels::div255(src * blur));
                    break;
                case BlurStyle::outer:
                    // Outer keeps the blur where the shape is not: full coverage gives 0, half
                    // coverage about half the blur. Inner, below, is its complement.
                    b[x] = kernels::mulDiv255(blur, 255 - src);
                    break;
                case BlurStyle::inner:
                    b[x] = kernels::mulDiv255(blur, src);
                    break;
                case BlurStyle::normal:
                    break;
            }
        }
    }
}

// One path of a group's paths in order, or of those that keep (the others reach no pixel the
// caller fills). Copied element by element, so the shared paths are only read.
template <typename Keep>
QPainterPath groupPath(const std::vector<QPainterPath>& group, Keep keep) {
    QPainterPath path;
    // A new QPainterPath has the odd-even rule, so the first path's rule is carried over and holds
    // for the whole group. As one path, overlapping members are covered once and not blended over
    // each other.
    if (!group.empty()) path.setFillRule(group.front().fillRule());
    for (size_t i = 0; i < group.size(); ++i)
        if (keep(i)) path.addPath(group[i]);
    return path;
}

}  // namespace

// The device keeps a pointer to the target, which must outlive it. The first frame clips to the
// whole image without a mask, and restore never pops it, so clip() has a frame to answer from.
RasterDevice::RasterDevice(QImage& target) : _root(&target) {
    _frames.push_back(Frame{Clip{target.rect(), nullptr, {}}, false});
}

// The innermost open layer's image, or the root when none is open. The answer changes with
// saveLayer and restore, so the reference must not be held across them. A layer with an empty
// rectangle has a null image.
QImage& RasterDevice::target() {
    return _layers.empty() ? *_root : _layers.back().image;
}

// Where the target lies in device space. A device pixel (x, y) is at (x, y) minus this rectangle's
// top left in the image: with a layer at (100, 50), device pixel (103, 50) is its pixel (3, 0).
QRect RasterDevice::targetRect() const {
    if (_layers.empty()) return _root->rect();
    return QRect(_layers.back().origin, _layers.back().image.size());
}

void RasterDevice::save() {
    // The new frame starts with the same clip. The mask is shared, not copied, which is sound
    // because clipPath puts a new mask in its place and does not write into the old one.
    _frames.push_back(Frame{clip(), false});
}

void RasterDevice::saveLayer(const std::optional<QRectF>& bounds, const Paint& paint, const QTransform& ctm,
                             const ImageFilter* backdrop) {
    const Clip& current = clip();
    // How many device pixels the filter can carry content. With a clip of 0 to 99 and a reach of
    // 12 the layer spans -12 to 111. A negative reach sets no such limit, and the whole target is
    // taken.
    const int reach = paint.imageFilter ? kernels::imageFilterReach(*paint.imageFilter, ctm) : 0;
    // Content just outside the clip still matters when a filter moves or spreads it.
    QRect rect = reach < 0 ? targetRect() : current.bounds.adjusted(-reach, -reach, reach, reach);
    if (bounds) rect &= roundOut(ctm.mapRect(*bounds));
    // The margin is given up when it would make the image too large, so that the draw loses some
    // filtered edge instead of throwing in blankImage. With an empty clip nothing can be seen, and
    // the rectangle becomes empty too.
    if (current.bounds.isEmpty() || std::int64_t(rect.width()) * rect.height() > kernels::kMaxImagePixels)
        rect &= current.bounds;
    QImage image;
    if (backdrop && !rect.isEmpty()) {
        // Only what the clip lets through is seen: filter just that part of the backdrop.
        const QRect seen = rect & current.bounds;
        image = blankImage(rect.size(), QImage::Format_RGBA8888_Premultiplied);
        // This must run before the layer is pushed: afterwards target() would be the new, empty
        // layer and not the backdrop.
        const QImage filtered = kernels::filterBackdrop(*backdrop, target(), targetRect().topLeft(), seen, ctm);
        // The filtered part goes to its own place in the layer, shifted by the distance from rect
        // to seen. The rest of the layer stays transparent.
        for (int y = 0; y < filtered.height(); ++y)
            std::copy_n(filtered.constScanLine(y), std::size_t(filtered.width()) * 4,
                        image.scanLine(seen.top() - rect.top() + y) + std::int64_t(seen.left() - rect.left()) * 4);
    } else {
        image = blankImage(rect.size(), QImage::Format_RGBA8888_Premultiplied);
    }
    Layer layer{std::move(image), rect.topLeft(), paint, ctm};
    // From here target() is the layer. Its paint and transform wait in it until compositeLayer
    // uses them.
    _layers.push_back(std::move(layer));
    // Inside the layer only its rectangle clips: the clip's mask applies once, when the layer
    // is composited, so anti-aliased clip edges are not weakened twice.
    _frames.push_back(Frame{Clip{rect, nullptr, {}}, true});
}

void RasterDevice::restore() {
    // A restore without a matching save is ignored, which keeps the base frame.
    if (_frames.size() <= 1) return;
    const bool opensLayer = _frames.back().opensLayer;
    // Both pops come before compositing, so that clip() is the outer clip, with its mask, and
    // target() the surface below. Composited any earlier, the layer would be drawn onto itself.
    _frames.pop_back();
    if (!opensLayer) return;
    Layer layer = std::move(_layers.back());
    _layers.pop_back();
    compositeLayer(layer);
}

void RasterDevice::compositeLayer(Layer& layer) {
    kernels::PlacedImage placed{std::move(layer.image), layer.origin};
    // An empty layer has no pixels to filter or blend. The filter's result is tested again below,
    // since it too may be null.
    if (placed.image.isNull()) return;
    if (layer.paint.imageFilter)
        placed = kernels::applyImageFilter(*layer.paint.imageFilter, std::move(placed), layer.ctm);
    if (placed.image.isNull()) return;
    if (layer.paint.colorFilter) {
        const kernels::ColorFilterRow filter(*layer.paint.colorFilter);
        QImage& image = placed.image;
        // Taken once, before the bands start: bits() detaches a shared image, and that must not
        // happen while several threads write rows. Each band then filters rows of its own.
        u8* bits = image.bits();
        const std::int64_t stride = image.bytesPerLine();
        kernels::forEachBand(image.height(), image.width(), [&](int begin, int end) {
            for (int y = begin; y < end; ++y) filter.apply(bits + y * stride, image.width());
        });
    }
    // Of the layer paint's colour only the alpha counts. It is applied here, after the image
    // filter and the colour filter.
    const PlacedImageShader source(placed.image, placed.origin, layer.paint.color >> 24);
    composite(QRect(placed.origin, placed.image.size()), source, nullptr, {}, layer.paint.blendMode);
}

void RasterDevice::clipRect(const QRectF& rect, const QTransform& ctm, ClipOp op, bool antiAlias) {
    // Up to a scale a rectangle stays upright, so intersecting only narrows the bounds. What a
    // difference leaves is in general no rectangle, and a turned one has slanted edges; both need
    // a mask.
    if (op == ClipOp::intersect && ctm.type() <= QTransform::TxScale) {
        const QRectF device = ctm.mapRect(rect.normalized());
        if (!antiAlias || onPixelGrid(device)) {
            // An existing mask stays as it is, with its own origin, and may now be larger than the
            // bounds. Readers of the mask must therefore index it from maskOrigin, not from the
            // bounds.
            _frames.back().clip.bounds &= roundNearest(device);
            return;
        }
    }
    QPainterPath path;
    path.addRect(rect);
    clipPath(path, ctm, op, antiAlias);
}

void RasterDevice::clipPath(const QPainterPath& path, const QTransform& ctm, ClipOp op, bool antiAlias) {
    Clip& current = _frames.back().clip;
    if (current.bounds.isEmpty()) return;
    // An intersection leaves nothing outside the path, so the mask need only cover the path's box,
    // with a pixel to spare for soft edges. A difference keeps what lies outside, so its mask must
    // cover the whole clip.
    const QRect area = op == ClipOp::intersect
                           ? current.bounds & roundOut(ctm.mapRect(path.boundingRect()).adjusted(-1, -1, 1, 1))
                           : current.bounds;
    if (area.isEmpty()) {
        // Empty bounds are how an all-excluding clip is recorded; the draw methods test for them
        // and return early.
        current.bounds = QRect();
        return;
    }
    QImage shape = blankImage(area.size(), QImage::Format_Alpha8);
    {
        // The block ends the painter before the loop below writes to the image and the result is
        // moved away.
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing, antiAlias);
        // Qt multiplies transforms left to right: the path goes to device space first and is then
        // shifted to the mask's own origin.
        painter.setTransform(ctm * QTransform::fromTranslate(-area.left(), -area.top()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPath(path);
    }
    const QImage* old = current.mask.get();
    for (int y = 0; y < area.height(); ++y) {
        u8* m = shape.scanLine(y);
        const u8* o =
            old ? old->constScanLine(area.top() + y - current.maskOrigin.y()) + (area.left() - current.maskOrigin.x())
                : nullptr;
        for (int x = 0; x < area.width(); ++x) {
            // Clips combine by multiplying coverage: a new edge at 128 over an old one at 128
            // leaves 64. A difference takes the inverse, so a pixel the path covers at 255 is shut
            // out with 0.
            const std::uint32_t inside = op == ClipOp::intersect ? m[x] : 255u - m[x];
            m[x] = o ? kernels::mulDiv255(inside, o[x]) : u8(inside);
        }
    }
    // A new mask image replaces the old one, since saved frames may still share that. Bounds and
    // mask cover the same area again.
    current = Clip{area, std::make_shared<const QImage>(std::move(shape)), area.topLeft()};
}

bool RasterDevice::canPaintDirectly(const Paint& paint) const {
    // QPainter can take over when the clip is a plain rectangle, which paintOnto hands to it, and
    // the colour is plain too. paintOnto sets no composition mode, so only srcOver, the painter's
    // default, qualifies.
    return !clip().mask && !paint.shader && !paint.colorFilter && !paint.imageFilter && !paint.maskFilter &&
           paint.blendMode == BlendMode::srcOver;
}

void RasterDevice::paintDirectly(const QTransform& ctm, const Paint& paint,
                                 const std::function<void(QPainter&)>& draw) {
    paintOnto(target(), ctm, paint, draw);
}

void RasterDevice::paintSolidDirectly(const QTransform& ctm, const Paint& paint, bool stroke,
                                      const std::function<void(QPainter&)>& draw) {
    QImage& image = target();
    const QColor color = toQColor(paint.color);
    // Not strokes: Qt draws thin ones with blending of its own for ARGB32, a unit apart.
    if (stroke || image.format() != QImage::Format_RGBA8888_Premultiplied) {
        paintOnto(image, ctm, paint, [&](QPainter& painter) {
            preparePainter(painter, paint, stroke, color);
            draw(painter);
        });
        return;
    }
    paintInSwappedChannels(ctm, paint, color, [&](QPainter& painter, const QColor& swapped) {
        preparePainter(painter, paint, stroke, swapped);
        draw(painter);
    });
}

void RasterDevice::paintInSwappedChannels(const QTransform& ctm, const Paint& paint, const QColor& color,
                                          const std::function<void(QPainter&, const QColor&)>& draw) {
    // Qt fills a solid colour on an ARGB32 image in place but takes every span of an RGBA8888
    // one through ARGB32 and back (handing large fills to its thread pool and waiting). The
    // layouts differ only in where red and blue lie, which Qt's channel-by-channel arithmetic
    // does not see: the same bytes seen as ARGB32, filled in the colour with red and blue
    // swapped, come out as the RGBA8888 fill would, in less time.
    QImage& image = target();
    // This QImage wraps the target's bytes without owning or copying them, so painting on it
    // changes the target, and it must not outlive the call. On a little-endian machine opaque red,
    // swapped to blue, is stored as ff 00 00 ff, which RGBA8888 reads as red.
    QImage swapped(image.bits(), image.width(), image.height(), image.bytesPerLine(),
                   QImage::Format_ARGB32_Premultiplied);
    paintOnto(swapped, ctm, paint, [&](QPainter& painter) {
        draw(painter, QColor(color.blue(), color.green(), color.red(), color.alpha()));
    });
}

void RasterDevice::paintOnto(QImage& image, const QTransform& ctm, const Paint& paint,
                             const std::function<void(QPainter&)>& draw) {
    const QRect rect = targetRect();
    QPainter painter(&image);
    // The clip must be set before the transform: setClipRect takes logical coordinates, and these
    // are device pixels already. Set afterwards, the rectangle would be scaled and moved once
    // more.
    painter.setClipRect(clip().bounds.translated(-rect.topLeft()));
    painter.setTransform(ctm * QTransform::fromTranslate(-rect.left(), -rect.top()));
    painter.setRenderHint(QPainter::Antialiasing, paint.antiAlias);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, paint.filterQuality != FilterQuality::none);
    draw(painter);
}

void RasterDevice::drawThroughLayer(const QRectF& localBounds, const QTransform& ctm, const Paint& paint,
                                    const std::function<void(const Paint&)>& draw) {
    // The paint is split in two. Blend mode and image filter go to the layer and act once on the
    // finished content; everything else stays with the inner draw, so nothing is applied twice.
    Paint layerPaint;
    layerPaint.blendMode = paint.blendMode;
    layerPaint.imageFilter = paint.imageFilter;
    Paint inner = paint;
    // Without the filter, the callback's second call of the same draw method takes the ordinary
    // route. Left in, it would open layer after layer without end.
    inner.imageFilter.reset();
    // Content builds up normally inside the transparent layer; the real blend mode must meet the
    // real backdrop, which happens in restore.
    inner.blendMode = BlendMode::srcOver;
    saveLayer(localBounds, layerPaint, ctm);
    draw(inner);
    restore();
}

std::unique_ptr<RowShader> RasterDevice::sourceFor(const Paint& paint, const QTransform& ctm) const {
    if (!paint.shader) {
        std::uint32_t color = kernels::premultipliedRgba(paint.color);
        // A single colour goes through the filter once here, where a shader's output needs it row
        // by row.
        if (paint.colorFilter) color = kernels::ColorFilterRow(*paint.colorFilter).applyToPixel(color);
        return RowShader::solid(color);
    }
    // With a shader, the paint's colour gives only its alpha.
    auto shader = RowShader::make(paint.shader->data(), ctm, float(paint.alpha()));
    if (paint.colorFilter) return std::make_unique<FilteredShader>(std::move(shader), *paint.colorFilter);
    return shader;
}

void RasterDevice::drawCoverage(const QRectF& deviceBounds, const QTransform& ctm, const Paint& paint,
                                const std::function<void(QPainter&)>& drawShape, const RowShader& source) {
    const Clip& current = clip();
    // The sigma is in local units and is scaled by the square root of the area scale. Under a
    // scale of 2 by 8 that is 4, so a sigma of 3 blurs by 12 in both directions.
    const double sigma = paint.maskFilter ? paint.maskFilter->sigma * std::sqrt(std::abs(ctm.determinant())) : 0;
    const int radius = kernels::gaussianRadius(sigma);
    // The shape just outside the clip still blurs into it.
    const QRect area = roundOut(deviceBounds) & current.bounds.adjusted(-radius, -radius, radius, radius);
    if (area.isEmpty()) return;
    QImage coverage = blankImage(area.size(), QImage::Format_Alpha8);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing, paint.antiAlias);
        painter.setTransform(ctm * QTransform::fromTranslate(-area.left(), -area.top()));
        drawShape(painter);
    }
    // No blur, or one too narrow to have a radius: the drawn coverage is used directly.
    if (radius == 0) {
        composite(area, source, &coverage, area.topLeft(), paint.blendMode);
        return;
    }
    const int factor = kernels::shrinkFactorFor(sigma, sigma);
    if (factor > 1) {
        // A wide blur runs on a box-shrunk coverage and is enlarged only over the clip it reaches.
        const kernels::BlurredImage small = kernels::gaussianBlur(kernels::shrinkByBox(coverage, factor),
                                                                  sigma / factor, sigma / factor, TileMode::decal);
        const QRect reach = area.adjusted(-radius, -radius, radius, radius) & current.bounds;
        if (reach.isEmpty()) return;
        // The small image's offset is counted in shrunk pixels, so it is multiplied back before it
        // is added to the area's device position.
        QImage blurred = kernels::enlargeByFactor(small.image, area.topLeft() + small.offset * factor, factor, reach);
        // The style needs the sharp coverage at full size, placed inside the enlarged blur by the
        // distance between their corners.
        applyBlurStyle(blurred, coverage, area.topLeft() - reach.topLeft(), paint.maskFilter->style);
        composite(reach, source, &blurred, reach.topLeft(), paint.blendMode);
        return;
    }
    kernels::BlurredImage blurred = kernels::gaussianBlur(coverage, sigma, sigma, TileMode::decal);
    // The offset says where the blurred image starts relative to the coverage; its negative is
    // where the coverage lies in the blurred image. With an offset of (-6, -6) that is (6, 6).
    applyBlurStyle(blurred.image, coverage, -blurred.offset, paint.maskFilter->style);
    const QPoint origin = area.topLeft() + blurred.offset;
    composite(QRect(origin, blurred.image.size()), source, &blurred.image, origin, paint.blendMode);
}

void RasterDevice::composite(const QRect& requested, const RowShader& source, const QImage* coverage,
                             QPoint coverageOrigin, BlendMode mode) {
    const Clip& current = clip();
    // Rows below are addressed without further checks, so the area must lie inside the target and
    // the clip mask. The caller must see to it that coverage and source span the requested
    // rectangle.
    const QRect area = requested & current.bounds & targetRect();
    if (area.isEmpty() || mode == BlendMode::dst) return;
    QImage& image = target();
    const QPoint origin = targetRect().topLeft();
    // Fetched before the bands start, as bits() may detach the image; the threads then share one
    // plain pointer and write separate rows.
    u8* bits = image.bits();
    const std::int64_t stride = image.bytesPerLine();
    const QImage* mask = current.mask.get();
    const int width = area.width();
    // A pointer to device pixel (x, y) in an 8-bit plane, or null when there is no such plane.
    auto rowOf = [](const QImage* plane, QPoint planeOrigin, int x, int y) -> const u8* {
        return plane ? plane->constScanLine(y - planeOrigin.y()) + (x - planeOrigin.x()) : nullptr;
    };
    std::uint32_t solid = 0;
    const bool isSolid = source.constantColor(solid);
    // When rows differ in cost, equal bands would leave threads waiting for the slowest; the
    // source's answer chooses how finely the work is cut.
    const int bandsPerThread = source.unevenRows() ? kernels::kUnevenBandsPerThread : kernels::kEvenBandsPerThread;
    const auto compositeBand = [&](int begin, int end) {
        // Buffers belong to the band, so threads share none, and are reused for its rows. A solid
        // source needs no colour buffer.
        std::vector<u8> colors(isSolid ? 0 : std::size_t(width) * 4);
        std::vector<u8> combined(static_cast<std::size_t>(width));
        for (int row = begin; row < end; ++row) {
            const int y = area.top() + row;
            const u8* cov = rowOf(coverage, coverageOrigin, area.left(), y);
            const u8* clipRow = rowOf(mask, current.maskOrigin, area.left(), y);
            // Shape and clip coverage multiply, as clips do among themselves. With only one of
            // them it is used in place, and with neither cov stays null.
            if (cov && clipRow) {
                for (int x = 0; x < width; ++x) combined[x] = kernels::mulDiv255(cov[x], clipRow[x]);
                cov = combined.data();
            } else if (clipRow) {
                cov = clipRow;
            }
            const u8* src = reinterpret_cast<const u8*>(&solid);
            if (!isSolid) {
                // A source with finished pixels lends its row; otherwise it shades into the band's
                // buffer.
                src = source.directRow(area.left(), y);
                if (!src) {
                    source.shade(area.left(), y, width, colors.data());
                    src = colors.data();
                }
            }
            u8* dst = bits + (y - origin.y()) * stride + std::int64_t(area.left() - origin.x()) * 4;
            // A step of 0 reads the same solid pixel for the whole row, a step of 1 moves along
            // the source.
            kernels::blendRow(mode, src, isSolid ? 0 : 1, dst, cov, width);
        }
    };
    kernels::forEachBand(area.height(), width, compositeBand, bandsPerThread);
}

void RasterDevice::drawPath(const QPainterPath& path, const QTransform& ctm, const Paint& paint, bool stroke) {
    if (clip().bounds.isEmpty()) return;
    const double outset = stroke ? strokeOutset(paint) : 0;
    if (paint.imageFilter) {
        // The layer's bounds must include what the stroke adds, or its outer half would be cut off
        // before the filter sees it.
        const QRectF local = path.boundingRect().adjusted(-outset, -outset, outset, outset);
        drawThroughLayer(local, ctm, paint, [&](const Paint& inner) { drawPath(path, ctm, inner, stroke); });
        return;
    }
    if (canPaintDirectly(paint)) {
        paintSolidDirectly(ctm, paint, stroke, [&](QPainter& painter) { painter.drawPath(path); });
        return;
    }
    // Past this point the shape and its colours are separate: the path is drawn in black only to
    // get its coverage, and the source supplies the colours in composite.
    const auto source = sourceFor(paint, ctm);
    drawCoverage(
        deviceBoundsOf(path.boundingRect(), outset, ctm), ctm, paint,
        [&](QPainter& painter) {
            preparePainter(painter, paint, stroke, Qt::black);
            painter.drawPath(path);
        },
        *source);
}

void RasterDevice::fillPathGroups(std::span<const std::vector<QPainterPath>> groups, const QTransform& ctm,
                                  const Paint& paint) {
    // Bands are for several groups in a plain paint on an RGBA8888 target, whose bytes they view
    // as ARGB32. The other cases go group by group through drawPath, which copes with any paint.
    if (groups.size() > 1 && !paint.imageFilter && canPaintDirectly(paint) &&
        target().format() == QImage::Format_RGBA8888_Premultiplied)
        return fillPathGroupsInBands(groups, ctm, paint);
    // Members of a group merge into one fill, while groups blend over one another in order. With
    // half-transparent paint an overlap within a group therefore stays even, and one between
    // groups gets darker.
    for (const std::vector<QPainterPath>& group : groups)
        drawPath(groupPath(group, [](size_t) { return true; }), ctm, paint, false);
}

void RasterDevice::fillPathGroupsInBands(std::span<const std::vector<QPainterPath>> groups, const QTransform& ctm,
                                         const Paint& paint) {
    // One more pixel each way: anti-aliased edges reach into the pixels they touch.
    std::vector<std::vector<QRect>> bounds(groups.size());
    QRect all;
    for (size_t g = 0; g < groups.size(); ++g)
        for (const QPainterPath& path : groups[g]) {
            // These boxes decide which paths a band may leave out, so they must not be too small;
            // a box too large only costs time.
            bounds[g].push_back(roundOut(ctm.mapRect(pointBoundsOf(path))).adjusted(-1, -1, 1, 1));
            all |= bounds[g].back();
        }
    const QRect area = all & clip().bounds;
    if (area.isEmpty()) return;
    // Qt's rasteriser sums each pixel's coverage in integers from the edges on its row, so a band
    // that leaves out the paths reaching none of its rows, and clips the rest to them, gives every
    // pixel the bytes one painter filling whole groups gives.
    constexpr int kMinBandRows = 64;
    WorkerPool& pool = WorkerPool::shared();
    // A call already running on a pool thread keeps to one band there. Otherwise 300 rows with 8
    // workers give 300 / 64 = 4 bands, and fewer than 128 rows give one.
    const int bands =
        pool.ownsCurrentThread() ? 1 : std::clamp(area.height() / kMinBandRows, 1, pool.workerCount() + 1);
    const QRect rect = targetRect();
    QImage& image = target();
    const QColor color = toQColor(paint.color);
    const QColor swapped(color.blue(), color.green(), color.red(), color.alpha());
    const auto fillBand = [&](int band) {
        // One band's bottom is the next one's top by the same formula, so bands neither overlap
        // nor leave a gap, whatever the division leaves over: 100 rows in 3 bands split at 33 and
        // 66. The product is 64-bit to avoid overflow.
        const int top = area.top() + int(std::int64_t(area.height()) * band / bands);
        const int bottom = area.top() + int(std::int64_t(area.height()) * (band + 1) / bands);
        const QRect rows(area.left(), top, area.width(), bottom - top);
        // The target's bytes seen as ARGB32, as paintInSwappedChannels fills them.
        QImage view(image.bits(), image.width(), image.height(), image.bytesPerLine(),
                    QImage::Format_ARGB32_Premultiplied);
        // A painter of its own for each band, clipped to the band's rows, so two threads do not
        // write the same pixel. As in paintOnto, the clip precedes the transform.
        QPainter painter(&view);
        painter.setClipRect(rows.translated(-rect.topLeft()));
        painter.setTransform(ctm * QTransform::fromTranslate(-rect.left(), -rect.top()));
        painter.setRenderHint(QPainter::Antialiasing, paint.antiAlias);
        preparePainter(painter, paint, false, swapped);
        // Each band goes through the groups in the same order, which keeps their blending over one
        // another as in a single pass.
        for (size_t g = 0; g < groups.size(); ++g) {
            const QPainterPath path = groupPath(groups[g], [&](size_t i) { return bounds[g][i].intersects(rows); });
            if (!path.isEmpty()) painter.drawPath(path);
        }
    };
    if (bands == 1) return fillBand(0);
    pool.parallelFor(bands, fillBand);
}

void RasterDevice::fillClip(const Paint& paint, const QTransform& ctm) {
    const QRect area = clip().bounds;
    if (area.isEmpty()) return;
    if (paint.imageFilter) {
        // saveLayer maps its bounds through the transform, so the device rectangle is first taken
        // back to local units.
        const QRectF local = ctm.isInvertible() ? ctm.inverted().mapRect(QRectF(area)) : QRectF(area);
        drawThroughLayer(local, ctm, paint, [&](const Paint& inner) { fillClip(inner, ctm); });
        return;
    }
    const auto source = sourceFor(paint, ctm);
    // Without a mask blur the clip itself is the shape, and its own mask softens the edges in
    // composite; no coverage image is needed.
    if (!paint.maskFilter) {
        composite(area, *source, nullptr, {}, paint.blendMode);
        return;
    }
    if (!ctm.isInvertible()) return;
    // The clip's rectangle in local units, so that the mask blur's sigma scales as for shapes.
    QPainterPath local;
    // Under a rotation the rectangle taken back is a slanted quadrilateral, hence a polygon. Drawn
    // through the transform it lands on the clip's rectangle again. Without an inverse there is no
    // such shape, and nothing is drawn.
    local.addPolygon(ctm.inverted().map(QPolygonF(QRectF(area))));
    drawCoverage(
        QRectF(area), ctm, paint,
        [&](QPainter& painter) {
            preparePainter(painter, paint, false, Qt::black);
            painter.drawPath(local);
        },
        *source);
}

bool RasterDevice::drawAlignedImage(const QImage& image, const QRectF& source, const QRectF& dst, const QTransform& ctm,
                                    const Paint& paint) {
    // Only the whole image at its own size and merely shifted qualifies, for example 64 by 64
    // pixels at (10, 20). A false return comes before anything is drawn, so drawImageRect can go
    // on; true means done, even if nothing was visible.
    if (ctm.type() > QTransform::TxTranslate || source != QRectF(image.rect()) || dst.size() != source.size() ||
        paint.maskFilter || (paint.imageFilter && paint.colorFilter))
        return false;
    const QPointF at = ctm.map(dst.topLeft());
    // The unit rectangle is there only to test a point with onPixelGrid: at 10.5 the pixels would
    // need resampling.
    if (!onPixelGrid(QRectF(at, QSizeF(1, 1)))) return false;
    // The image lands pixel for pixel: its own pixels are the source, with no layer, no
    // resampling and no copy.
    const QImage pixels = image.format() == QImage::Format_RGBA8888_Premultiplied
                              ? image
                              : image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QRect placed(roundNearest(QRectF(at, QSizeF(1, 1))).topLeft(), pixels.size());
    const std::uint32_t alpha = paint.color >> 24;
    if (!paint.imageFilter) {
        if (paint.colorFilter) {
            const FilteredShader filtered(std::make_unique<PlacedImageShader>(pixels, placed.topLeft(), alpha),
                                          *paint.colorFilter);
            composite(placed, filtered, nullptr, {}, paint.blendMode);
        } else {
            composite(placed, PlacedImageShader(pixels, placed.topLeft(), alpha), nullptr, {}, paint.blendMode);
        }
        return true;
    }
    // Only what the filter can carry into the clip is filtered.
    const int reach = kernels::imageFilterReach(*paint.imageFilter, ctm);
    // For a clip starting at 300 and a reach of 20, an image placed at 0 is filtered from column
    // 280 on; what lies further left cannot reach the clip.
    const QRect needed = reach < 0 ? placed : placed & clip().bounds.adjusted(-reach, -reach, reach, reach);
    if (needed.isEmpty()) return true;
    // A window onto the same bytes: it starts at the first needed pixel and keeps the full image's
    // row length, so rows still line up. In the example above it skips 280 * 4 = 1120 bytes of
    // each row.
    const QImage view(pixels.constBits() + (needed.top() - placed.top()) * pixels.bytesPerLine() +
                          std::int64_t(needed.left() - placed.left()) * 4,
                      needed.width(), needed.height(), pixels.bytesPerLine(), QImage::Format_RGBA8888_Premultiplied);
    const kernels::PlacedImage filtered =
        kernels::applyImageFilter(*paint.imageFilter, kernels::PlacedImage{view, needed.topLeft()}, ctm);
    if (!filtered.image.isNull())
        composite(QRect(filtered.origin, filtered.image.size()),
                  PlacedImageShader(filtered.image, filtered.origin, alpha), nullptr, {}, paint.blendMode);
    return true;
}

void RasterDevice::drawImageRect(const QImage& image, const QRectF& src, const QRectF& dst, const QTransform& ctm,
                                 const Paint& paint) {
    const QRectF wanted = src.normalized();
    const QRectF source = wanted & QRectF(image.rect());
    if (clip().bounds.isEmpty() || image.isNull() || source.isEmpty() || dst.isEmpty()) return;
    if (source != wanted) {
        // Only the part of src inside the image is drawn, into the matching part of dst.
        const double sx = dst.width() / wanted.width(), sy = dst.height() / wanted.height();
        // With src from -10 to 90 on an image 100 wide and dst from 0 to 200, one pixel takes 2
        // units: the source becomes 0 to 90 and the target 20 to 200. The part without pixels
        // stays undrawn instead of stretching the rest over it.
        const QRectF fitted(dst.left() + (source.left() - wanted.left()) * sx,
                            dst.top() + (source.top() - wanted.top()) * sy, source.width() * sx, source.height() * sy);
        drawImageRect(image, source, fitted, ctm, paint);
        return;
    }
    // The exact copy is tried first; it also handles an image filter without a layer, which the
    // next branch cannot.
    if (drawAlignedImage(image, source, dst, ctm, paint)) return;
    if (paint.imageFilter) {
        drawThroughLayer(dst, ctm, paint, [&](const Paint& inner) { drawImageRect(image, src, dst, ctm, inner); });
        return;
    }
    // Image pixels per device pixel on the axis reduced more: 400 pixels drawn 100 units wide at a
    // scale of 2 give 400 / 200 = 2.
    const double shrink = std::max(source.width() / (dst.width() * kernels::axisScaleX(ctm)),
                                   source.height() / (dst.height() * kernels::axisScaleY(ctm)));
    Paint plain = paint;
    // The image supplies the colours, so a shader in the paint is dropped. It must not keep
    // canPaintDirectly from agreeing either.
    plain.shader.reset();
    plain.style = PaintStyle::fill;
    // QPainter has no mipmaps, and its filtering may read beside a sub-rectangle: those
    // cases are ours.
    const bool wholeOrNearest = source == QRectF(image.rect()) || paint.filterQuality == FilterQuality::none;
    if (canPaintDirectly(plain) && wholeOrNearest && (paint.filterQuality <= FilterQuality::low || shrink < 2)) {
        paintDirectly(ctm, paint, [&](QPainter& painter) {
            // drawImage takes no notice of pen or brush, so the paint's alpha has to go in as
            // opacity.
            painter.setOpacity(paint.alpha());
            painter.drawImage(dst, image, source);
        });
        return;
    }
    // Sample only inside src: the covering whole pixels, clamped at their edge.
    const QRect pixels = source.toAlignedRect() & image.rect();
    // Takes the cut-out's pixels to local units: line up with src's start, scale, move to dst. If
    // src starts at 10.25 the cut-out starts at 10, so its position 0.25 becomes 0 and lands on
    // dst's left edge.
    const QTransform subToLocal =
        QTransform::fromTranslate(pixels.left() - source.left(), pixels.top() - source.top()) *
        QTransform::fromScale(dst.width() / source.width(), dst.height() / source.height()) *
        QTransform::fromTranslate(dst.left(), dst.top());
    // The whole image is shared, not copied: a copy of an 8192² mask is 256 MB a draw.
    const QImage sampled = pixels == image.rect() ? image : image.copy(pixels);
    // From here the image is an ordinary shader on a rectangle, which brings the clip mask, blend
    // mode, colour filter and mask blur with it.
    plain.shader = Shader::image(sampled, TileMode::clamp, TileMode::clamp, subToLocal, paint.filterQuality);
    const auto shader = sourceFor(plain, ctm);
    drawCoverage(
        deviceBoundsOf(dst, 0, ctm), ctm, plain,
        [&](QPainter& painter) {
            preparePainter(painter, plain, false, Qt::black);
            painter.drawRect(dst);
        },
        *shader);
}

void RasterDevice::drawMesh(const TriangleMesh& mesh, BlendMode mode, const QTransform& ctm, const Paint& paint) {
    if (clip().bounds.isEmpty() || mesh.positions.empty()) return;
    if (paint.imageFilter) {
        Paint inner = paint;
        inner.imageFilter.reset();
        QRectF local;
        // Uniting QRectF values ignores a rectangle of no size, so a bare point would be lost; the
        // tiny extent makes it count.
        for (const QPointF& p : mesh.positions) local |= QRectF(p, QSizeF(1e-9, 1e-9));
        // The callback's own paint is not needed: it differs from inner only in blend mode, and
        // drawMesh blends with the mode argument.
        drawThroughLayer(local, ctm, paint, [&](const Paint&) { drawMesh(mesh, mode, ctm, inner); });
        return;
    }
    // The span callback writes without bounds checks, so the area must already lie inside the clip
    // and the target.
    const QRect area = kernels::meshDeviceBounds(mesh, ctm) & clip().bounds & targetRect();
    if (area.isEmpty()) return;
    kernels::MeshPaint meshPaint;
    // Only an image shader with pixels and an invertible matrix is passed on; with any other
    // shader the mesh paint gets the plain colour alone.
    const bool imageShader = paint.shader && paint.shader->data().kind == ShaderData::Kind::image &&
                             !paint.shader->data().image.isNull() && paint.shader->data().matrix.isInvertible();
    if (imageShader) meshPaint.image = &paint.shader->data();
    // The colour is made opaque because the alpha travels separately in the next field; left in
    // both, it would be handed over twice.
    meshPaint.color = kernels::premultipliedRgba(paint.color | 0xFF000000u);
    meshPaint.alpha = float(paint.alpha());
    std::optional<kernels::ColorFilterRow> filter;
    if (paint.colorFilter) filter.emplace(*paint.colorFilter);
    // Spans blend straight into the target; a band's rows are its own, so no two threads meet.
    QImage& image = target();
    const QPoint origin = targetRect().topLeft();
    u8* bits = image.bits();
    const std::int64_t stride = image.bytesPerLine();
    const Clip& current = clip();
    const QImage* mask = current.mask.get();
    kernels::rasterizeMesh(mesh, ctm, meshPaint, area, [&](int y, int x, int n, const u8* rgba, const u8* coverage) {
        // The callback can run on several threads and once per span: each thread has its own
        // buffers and keeps them, which avoids an allocation for each span.
        thread_local std::vector<u8> filtered, combined;
        if (filter) {
            // The span's colours are read-only here, so the filter works on a copy.
            filtered.assign(rgba, rgba + std::size_t(n) * 4);
            filter->apply(filtered.data(), n);
            rgba = filtered.data();
        }
        // Spans do not pass through composite, so the clip mask is applied here: multiplied into
        // the edge coverage, or used alone where the span has none.
        if (mask) {
            const u8* clipRow = mask->constScanLine(y - current.maskOrigin.y()) + (x - current.maskOrigin.x());
            if (coverage) {
                combined.resize(std::size_t(n));
                for (int i = 0; i < n; ++i) combined[i] = kernels::mulDiv255(coverage[i], clipRow[i]);
                coverage = combined.data();
            } else {
                coverage = clipRow;
            }
        }
        u8* dst = bits + (y - origin.y()) * stride + std::int64_t(x - origin.x()) * 4;
        kernels::blendRow(mode, rgba, 1, dst, coverage, n);
    });
}

void RasterDevice::drawParagraph(const Paragraph& paragraph, QPointF topLeft, const QTransform& ctm,
                                 const Paint& paint) {
    if (clip().bounds.isEmpty()) return;
    const QRectF local = paragraph.paintBounds().translated(topLeft);
    // Text brings its own colours, so anything beyond the default paint acts on it as a finished
    // picture. Of the paint's colour only the alpha is used.
    if (!(paint == Paint{})) {
        // The text is drawn as it styles itself into a layer that the paint then composites.
        Paint layerPaint = Paint::withOpacity(paint.alpha());
        layerPaint.blendMode = paint.blendMode;
        layerPaint.colorFilter = paint.colorFilter;
        layerPaint.imageFilter = paint.imageFilter;
        // There is no separate coverage to blur, so the mask blur becomes an image filter on the
        // drawn text, joined with the paint's own filter if it has one.
        if (paint.maskFilter && paint.maskFilter->sigma > 0) {
            const ImageFilter blur =
                ImageFilter::blur(paint.maskFilter->sigma, paint.maskFilter->sigma, TileMode::decal);
            layerPaint.imageFilter = paint.imageFilter ? ImageFilter::compose(*paint.imageFilter, blur) : blur;
        }
        saveLayer(local, layerPaint, ctm);
        // The default paint sends this second call past the branch, so it goes no deeper than one
        // level.
        drawParagraph(paragraph, topLeft, ctm, Paint{});
        restore();
        return;
    }
    if (!clip().mask) {
        // Text filled from its outlines is a solid path fill like any other.
        const std::optional<std::uint32_t> outline =
            target().format() == QImage::Format_RGBA8888_Premultiplied ? paragraph.outlineColor(ctm) : std::nullopt;
        if (outline) {
            paintInSwappedChannels(ctm, Paint{}, toQColor(*outline), [&](QPainter& painter, const QColor& swapped) {
                painter.setPen(swapped);
                paragraph.paintOutlines(painter, topLeft);
            });
            return;
        }
        paintDirectly(ctm, Paint{}, [&](QPainter& painter) { paragraph.paint(painter, topLeft); });
        return;
    }
    const QRect area = roundOut(deviceBoundsOf(local, 0, ctm)) & clip().bounds;
    if (area.isEmpty()) return;
    // QPainter can clip to the bounds but not apply the 8-bit mask, so the text is drawn into an
    // image of its own and composite brings in the mask. Only the visible part is allocated.
    QImage text = blankImage(area.size(), QImage::Format_RGBA8888_Premultiplied);
    {
        QPainter painter(&text);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(ctm * QTransform::fromTranslate(-area.left(), -area.top()));
        paragraph.paint(painter, topLeft);
    }
    composite(area, PlacedImageShader(text, area.topLeft(), 255), nullptr, {}, BlendMode::srcOver);
}

}  // namespace vd
