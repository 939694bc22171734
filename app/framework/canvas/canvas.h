// The 2D canvas: save/restore with offscreen layers, projective transforms, anti-aliased
// clips, shapes, images, text and recorded pictures, painted into a premultiplied RGBA image
// or recorded for later playback.
#pragma once

#include "framework/canvas/paint.h"
#include "framework/canvas/picture.h"
#include "framework/canvas/rrect.h"
#include "framework/canvas/triangle_mesh.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vd {

class Paragraph;
class RasterDevice;

enum class ClipOp : std::uint8_t { intersect, difference };
enum class PointMode : std::uint8_t {
    points,   // each point a dot (square, or round with a round cap) of the stroke width
    lines,    // pairs of points as separate segments
    polygon,  // the points as one open polyline
};

class Canvas {
  public:
    // Paints into target, which must be Format_RGBA8888_Premultiplied and outlive the canvas;
    // throws std::invalid_argument otherwise.
    explicit Canvas(QImage& target);
    // Records into recorder until recorder.endRecording(). cullRect (empty: unbounded) is
    // what clip queries report as the recording's extent.
    explicit Canvas(PictureRecorder& recorder, const QRectF& cullRect = {});
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Save count starts at 1; save and saveLayer return the count before they push.
    int save();
    // Opens an offscreen layer (bounded by bounds in local units, when given) that restore
    // composites with the paint's alpha, blend mode, colour filter and image filter.
    int saveLayer(const std::optional<QRectF>& bounds, const Paint& paint);
    // As saveLayer, with the layer starting out as backdrop applied to what lies behind it
    // inside the clip (frosted glass: a blur). Only the clipped area is filtered.
    int saveLayer(const std::optional<QRectF>& bounds, const Paint& paint, const ImageFilter& backdrop);
    void restore();  // does nothing at save count 1
    void restoreToCount(int count);
    int saveCount() const;

    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void scale(double s) { scale(s, s); }
    void rotate(double radians);  // clockwise on screen
    // Pre-multiplies the current transform by matrix, which may be projective.
    void concat(const QTransform& matrix);
    const QTransform& transform() const;

    void clipRect(const QRectF& rect, ClipOp op = ClipOp::intersect, bool antiAlias = true);
    void clipRRect(const RRect& rrect, ClipOp op = ClipOp::intersect, bool antiAlias = true);
    // Paths fill by their own fill rule; note that QPainterPath starts out odd-even.
    void clipPath(const QPainterPath& path, ClipOp op = ClipOp::intersect, bool antiAlias = true);
    // Conservative bounds of the clip in device pixels and in local units.
    QRectF deviceClipBounds() const;
    QRectF localClipBounds() const;

    // Fills the clip with the colour, blended with mode.
    void drawColor(std::uint32_t argb, BlendMode mode = BlendMode::srcOver);
    // Fills the clip with the paint.
    void drawPaint(const Paint& paint);
    void drawRect(const QRectF& rect, const Paint& paint);
    void drawRRect(const RRect& rrect, const Paint& paint);
    void drawOval(const QRectF& rect, const Paint& paint);
    void drawCircle(QPointF center, double radius, const Paint& paint);
    // Angles in radians, clockwise from the +x axis; useCenter closes the arc through the
    // centre as a wedge.
    void drawArc(const QRectF& oval, double startAngle, double sweepAngle, bool useCenter, const Paint& paint);
    void drawLine(QPointF from, QPointF to, const Paint& paint);  // always stroked
    void drawPoints(PointMode mode, std::span<const QPointF> points, const Paint& paint);
    void drawPath(const QPainterPath& path, const Paint& paint);  // fill rule as for clipPath
    // Fills each group as drawPath of one path made of the group's paths in order (with the fill
    // rule of its first), the groups in turn: paths of a group meet without the seam two fills
    // leave. Many solid groups over a large area are filled in bands of rows at once on the
    // worker pool, each band filling only the paths that reach it.
    void fillPathGroups(std::span<const std::vector<QPainterPath>> groups, const Paint& paint);
    // The soft shadow a shape raised elevation local units above the canvas casts, lit from
    // above: a faint ambient shadow all round and a stronger key shadow below, both in
    // colour's hue with their own fraction of its alpha. Unless the occluder is transparent,
    // nothing is drawn under the shape itself.
    void drawShadow(const QPainterPath& path, std::uint32_t argb, double elevation, bool transparentOccluder);
    // The image's pixels at 1 local unit each, top-left at topLeft. The image's alpha is
    // multiplied by the paint's; the paint's shader is ignored.
    void drawImage(const QImage& image, QPointF topLeft, const Paint& paint = {});
    // The src part of the image (pixels) drawn into dst (local units), sampled with the
    // paint's filter quality and never outside src.
    void drawImageRect(const QImage& image, const QRectF& src, const QRectF& dst, const Paint& paint = {});
    // The paragraph's own styles give the colours; the paint's alpha, blend mode, colour
    // filter, image filter and mask blur apply to the text as a whole.
    // The mesh's triangles filled with the paint's shader (an image shader sampled at the
    // texture coordinates, with the paint's filter quality taken from the shader), multiplied
    // by the vertex colours, composited with mode under the clip and transform. Throws
    // std::invalid_argument when texCoords or colors do not match positions in number.
    void drawMesh(const TriangleMesh& mesh, BlendMode mode, const Paint& paint);
    void drawParagraph(const Paragraph& paragraph, QPointF topLeft, const Paint& paint = {});
    void drawPicture(const Picture& picture);
    // Runs op on this canvas now, or, while recording, when the recording plays (on the thread
    // that plays it): op holds values only. The save count is the same afterwards.
    void drawDeferred(Picture::Op op);

  private:
    struct State;

    State& state();
    const State& state() const;
    void record(Picture::Op op);
    void drawShape(const QPainterPath& path, const Paint& paint, bool forceStroke = false);

    PictureRecorder* _recorder = nullptr;
    std::unique_ptr<RasterDevice> _device;
    std::vector<State> _states;
};

}  // namespace vd
