// The pixel side of Canvas: the layer stack, the clip as an alpha mask, and the draw
// pipeline (QPainter where it is exact, our own kernels elsewhere).
#pragma once

#include "framework/canvas/canvas.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vd {

namespace kernels {
class RowShader;
}

class RasterDevice {
  public:
    explicit RasterDevice(QImage& target);

    void save();
    void saveLayer(const std::optional<QRectF>& bounds, const Paint& paint, const QTransform& ctm,
                   const ImageFilter* backdrop = nullptr);
    void restore();

    void clipRect(const QRectF& rect, const QTransform& ctm, ClipOp op, bool antiAlias);
    void clipPath(const QPainterPath& path, const QTransform& ctm, ClipOp op, bool antiAlias);
    QRect clipBounds() const { return _frames.back().clip.bounds; }

    // Fills (or strokes) path; stroke overrides the paint's style (lines are always stroked).
    void drawPath(const QPainterPath& path, const QTransform& ctm, const Paint& paint, bool stroke);
    // As Canvas::fillPathGroups. The paths are only read: a recording's playbacks on other
    // threads may be reading them too.
    void fillPathGroups(std::span<const std::vector<QPainterPath>> groups, const QTransform& ctm, const Paint& paint);
    void fillClip(const Paint& paint, const QTransform& ctm);
    void drawImageRect(const QImage& image, const QRectF& src, const QRectF& dst, const QTransform& ctm,
                       const Paint& paint);
    void drawMesh(const TriangleMesh& mesh, BlendMode mode, const QTransform& ctm, const Paint& paint);
    void drawParagraph(const Paragraph& paragraph, QPointF topLeft, const QTransform& ctm, const Paint& paint);

  private:
    struct Clip {
        QRect bounds;                        // device pixels; nothing outside is touched
        std::shared_ptr<const QImage> mask;  // Alpha8 coverage, or none for the whole of bounds
        QPoint maskOrigin;
    };
    struct Layer {
        QImage image;
        QPoint origin;
        Paint paint;
        QTransform ctm;
    };
    struct Frame {
        Clip clip;
        bool opensLayer = false;
    };

    QImage& target();
    QRect targetRect() const;
    const Clip& clip() const { return _frames.back().clip; }

    bool canPaintDirectly(const Paint& paint) const;
    // Draws with QPainter straight into the target, clipped to the clip's bounds.
    void paintDirectly(const QTransform& ctm, const Paint& paint, const std::function<void(QPainter&)>& draw);
    // The same for a shape in the paint's solid colour, as a stroke or a fill; fills go the
    // faster way through the other channel order where the bytes come out the same.
    void paintSolidDirectly(const QTransform& ctm, const Paint& paint, bool stroke,
                            const std::function<void(QPainter&)>& draw);
    // Draws into the RGBA8888 target seen as ARGB32, handing draw the colour with red and blue
    // swapped: for solid fills only, whose bytes come out as they would on the target itself.
    void paintInSwappedChannels(const QTransform& ctm, const Paint& paint, const QColor& color,
                                const std::function<void(QPainter&, const QColor&)>& draw);
    // Solid fills of many groups, rows of the target filled in bands at once.
    void fillPathGroupsInBands(std::span<const std::vector<QPainterPath>> groups, const QTransform& ctm,
                               const Paint& paint);
    // Draws with QPainter into image, which holds the target's pixels.
    void paintOnto(QImage& image, const QTransform& ctm, const Paint& paint,
                   const std::function<void(QPainter&)>& draw);
    // Draws into a layer over localBounds and composites it with the paint's blend mode and
    // image filter, as a draw with an image filter is defined.
    void drawThroughLayer(const QRectF& localBounds, const QTransform& ctm, const Paint& paint,
                          const std::function<void(const Paint&)>& draw);
    // Rasterises the shape's coverage (painted opaque by drawShape), applies the mask filter
    // and blends source through it.
    void drawCoverage(const QRectF& deviceBounds, const QTransform& ctm, const Paint& paint,
                      const std::function<void(QPainter&)>& drawShape, const kernels::RowShader& source);
    // Blends source over the target in area, weighted by coverage (Alpha8 at coverageOrigin,
    // or none) and the clip.
    void composite(const QRect& area, const kernels::RowShader& source, const QImage* coverage, QPoint coverageOrigin,
                   BlendMode mode);
    // Draws an image that lands pixel for pixel (whole image, own size, whole-pixel offset)
    // straight from its pixels; false when it does not land so.
    bool drawAlignedImage(const QImage& image, const QRectF& source, const QRectF& dst, const QTransform& ctm,
                          const Paint& paint);
    std::unique_ptr<kernels::RowShader> sourceFor(const Paint& paint, const QTransform& ctm) const;
    void compositeLayer(Layer& layer);

    QImage* _root;
    std::vector<Layer> _layers;
    std::vector<Frame> _frames;
};

}  // namespace vd
