/*
 * Carries out each canvas call in one of two ways: on a raster device at once, or as a closure
 * appended to a recorder and replayed on another canvas later. A stack of states holds the
 * transform in both cases, and the clip bounds while recording; when painting, the device keeps
 * clips and layers itself, so a save or restore must reach both the stack and the device. The
 * single shapes build a path and meet in drawShape. Closures hold values and call the same methods
 * again on the canvas that plays them, so its own transform applies.
 */
#include "framework/canvas/canvas.h"

#include "framework/canvas/paragraph.h"
#include "framework/canvas/picture.h"
#include "framework/canvas/private_path.h"
#include "framework/canvas/raster_device.h"
#include "framework/logging/log.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vd {

namespace {

// What an unbounded recording reports as its clip.
const QRectF kUnbounded(-1e9, -1e9, 2e9, 2e9);

// Qt measures arc angles in degrees, counter-clockwise on screen; ours are radians, clockwise.
double qtDegrees(double radians) {
    // The sign turns the direction round: pi/2 becomes -90, which Qt draws as a quarter turn
    // clockwise.
    return -qRadiansToDegrees(radians);
}

}  // namespace

// One entry per save level; the last is the current one. When painting, recordedClip stays unused
// because the device tracks the clip.
struct Canvas::State {
    QTransform matrix;
    QRectF recordedClip;  // device bounds of the clip while recording
};

Canvas::Canvas(QImage& target) {
    if (target.format() != QImage::Format_RGBA8888_Premultiplied)
        throw std::invalid_argument("Canvas needs a Format_RGBA8888_Premultiplied image");
    _device = std::make_unique<RasterDevice>(target);
    // The base entry makes the save count start at 1. restore never pops it, so state() can rely
    // on the stack not being empty.
    _states.push_back(State{});
}

Canvas::Canvas(PictureRecorder& recorder, const QRectF& cullRect) : _recorder(&recorder) {
    // Recording has to begin before any call is made, since record throws when the recorder is not
    // recording.
    recorder.begin(cullRect);
    _states.push_back(State{QTransform(), cullRect.isEmpty() ? kUnbounded : cullRect});
}

Canvas::~Canvas() {
    // A recording canvas stops here: it has no device layers to composite, and restoring would
    // append to a recorder whose recording may have ended already.
    if (!_device) return;
    // Layers still open are composited, as an explicit restore would.
    try {
        restoreToCount(1);
    } catch (const std::exception& error) {
        // An exception that left the destructor would terminate the program, so the failure is
        // logged instead.
        logFailure("Canvas", "closing open layers failed", error);
    }
}

Canvas::State& Canvas::state() {
    return _states.back();
}
const Canvas::State& Canvas::state() const {
    return _states.back();
}

// Callers test _recorder first, as it is null on a painting canvas.
void Canvas::record(Picture::Op op) {
    if (!_recorder->isRecording()) throw std::logic_error("Canvas: its recording has already ended");
    _recorder->append(std::move(op));
}

int Canvas::save() {
    // Read before the push, so that restoreToCount(count) undoes this save: at count 1, save
    // returns 1 and leaves the count at 2.
    const int count = saveCount();
    if (_recorder)
        record([](Canvas& c) { c.save(); });
    else
        _device->save();
    // Pushed after the call above, so if that throws the stack keeps its old height. push_back
    // copes with an argument that is its own last element, even when it reallocates.
    _states.push_back(state());
    return count;
}

int Canvas::saveLayer(const std::optional<QRectF>& bounds, const Paint& paint) {
    const int count = saveCount();
    // The closure carries no transform, as the playing canvas supplies its own; the device needs
    // it to place the bounds, which are in local units.
    if (_recorder)
        record([bounds, paint](Canvas& c) { c.saveLayer(bounds, paint); });
    else
        _device->saveLayer(bounds, paint, state().matrix);
    _states.push_back(state());
    return count;
}

int Canvas::saveLayer(const std::optional<QRectF>& bounds, const Paint& paint, const ImageFilter& backdrop) {
    const int count = saveCount();
    // The backdrop is captured by value because the closure can outlive the caller's filter, while
    // the device gets a pointer for the length of the call.
    if (_recorder)
        record([bounds, paint, backdrop](Canvas& c) { c.saveLayer(bounds, paint, backdrop); });
    else
        _device->saveLayer(bounds, paint, state().matrix, &backdrop);
    _states.push_back(state());
    return count;
}

void Canvas::restore() {
    // Returning before record keeps a surplus restore out of the recording, where it would pop a
    // save made by the canvas it is played on.
    if (_states.size() <= 1) return;
    if (_recorder)
        record([](Canvas& c) { c.restore(); });
    else
        _device->restore();
    _states.pop_back();
}

// The lower limit of 1 lets the loop end: restore does nothing at count 1, so a target of 0 would
// never be reached.
void Canvas::restoreToCount(int count) {
    while (saveCount() > std::max(count, 1)) restore();
}

int Canvas::saveCount() const {
    return int(_states.size());
}

void Canvas::concat(const QTransform& matrix) {
    // Recorded as a step relative to the current transform, so playback adds it to whatever the
    // playing canvas has. The state below is updated while recording too, for transform() and the
    // clip queries.
    if (_recorder) record([matrix](Canvas& c) { c.concat(matrix); });
    // Qt applies the left factor to a point first, so the new matrix acts inside the earlier ones:
    // after translate(10, 0), scale(2, 2) takes x = 3 to 6 and then to 16.
    state().matrix = matrix * state().matrix;
}

void Canvas::translate(double dx, double dy) {
    concat(QTransform::fromTranslate(dx, dy));
}

void Canvas::scale(double sx, double sy) {
    concat(QTransform::fromScale(sx, sy));
}

void Canvas::rotate(double radians) {
    concat(QTransform().rotateRadians(radians));
}

const QTransform& Canvas::transform() const {
    return state().matrix;
}

void Canvas::clipRect(const QRectF& rect, ClipOp op, bool antiAlias) {
    if (_recorder) {
        record([rect, op, antiAlias](Canvas& c) { c.clipRect(rect, op, antiAlias); });
        // Only an intersection shrinks the tracked bounds. A difference leaves them alone, which
        // can overstate the clip but not understate it. Rectangles that do not meet give an empty
        // one, and later intersections keep it empty.
        if (op == ClipOp::intersect) state().recordedClip &= state().matrix.mapRect(rect.normalized());
        return;
    }
    _device->clipRect(rect, state().matrix, op, antiAlias);
}

void Canvas::clipRRect(const RRect& rrect, ClipOp op, bool antiAlias) {
    clipPath(rrect.toPath(), op, antiAlias);
}

void Canvas::clipPath(const QPainterPath& path, ClipOp op, bool antiAlias) {
    if (_recorder) {
        // A plain QPainterPath copy shares its data with the original, so each playback passes on
        // the result of privatePathCopy instead of the captured path.
        record([path, op, antiAlias](Canvas& c) { c.clipPath(privatePathCopy(path), op, antiAlias); });
        if (op == ClipOp::intersect) state().recordedClip &= state().matrix.mapRect(path.boundingRect());
        return;
    }
    _device->clipPath(path, state().matrix, op, antiAlias);
}

QRectF Canvas::deviceClipBounds() const {
    // These bounds start from the cull rectangle and are in the recording's own coordinates, not
    // in pixels of the canvas it is later played on.
    if (_recorder) return state().recordedClip;
    return QRectF(_device->clipBounds());
}

QRectF Canvas::localClipBounds() const {
    // A transform such as scale(0, 1) has no inverse. Qt's inverted() would then return the
    // identity and pass device bounds off as local ones, so the result is empty.
    if (!state().matrix.isInvertible()) return {};
    return state().matrix.inverted().mapRect(deviceClipBounds());
}

void Canvas::drawColor(std::uint32_t argb, BlendMode mode) {
    Paint paint = Paint::fill(argb);
    paint.blendMode = mode;
    drawPaint(paint);
}

void Canvas::drawPaint(const Paint& paint) {
    // The return matters as much as the recording: _device is null on a recording canvas, so the
    // line below must not be reached.
    if (_recorder) return record([paint](Canvas& c) { c.drawPaint(paint); });
    _device->fillClip(paint, state().matrix);
}

void Canvas::drawShape(const QPainterPath& path, const Paint& paint, bool forceStroke) {
    if (_recorder)
        return record(
            [path, paint, forceStroke](Canvas& c) { c.drawShape(privatePathCopy(path), paint, forceStroke); });
    // forceStroke overrides a fill style for lines and polylines; without it the paint's style
    // decides.
    _device->drawPath(path, state().matrix, paint, forceStroke || paint.style == PaintStyle::stroke);
}

void Canvas::drawRect(const QRectF& rect, const Paint& paint) {
    QPainterPath path;
    path.addRect(rect.normalized());
    drawShape(path, paint);
}

void Canvas::drawRRect(const RRect& rrect, const Paint& paint) {
    drawShape(rrect.toPath(), paint);
}

void Canvas::drawOval(const QRectF& rect, const Paint& paint) {
    QPainterPath path;
    path.addEllipse(rect.normalized());
    drawShape(path, paint);
}

void Canvas::drawCircle(QPointF center, double radius, const Paint& paint) {
    // drawOval normalises the rectangle, so a radius of -5 at the origin, which gives (5, 5, -10,
    // -10), draws the same circle as 5.
    drawOval(QRectF(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius), paint);
}

void Canvas::drawArc(const QRectF& oval, double startAngle, double sweepAngle, bool useCenter, const Paint& paint) {
    const QRectF r = oval.normalized();
    // Limited to one full turn either way: a sweep of 3 pi becomes 2 pi, handed to Qt as -360
    // degrees.
    const double sweep = std::clamp(sweepAngle, -2 * std::numbers::pi, 2 * std::numbers::pi);
    QPainterPath path;
    if (useCenter) {
        path.moveTo(r.center());
        // arcTo first draws a line from the current point, here the centre, to the start of the
        // arc. That is one side of the wedge, and closing the subpath adds the other.
        path.arcTo(r, qtDegrees(startAngle), qtDegrees(sweep));
        path.closeSubpath();
    } else {
        // Moves to the start of the arc; otherwise arcTo would add a line from the path's initial
        // point at (0, 0).
        path.arcMoveTo(r, qtDegrees(startAngle));
        path.arcTo(r, qtDegrees(startAngle), qtDegrees(sweep));
    }
    drawShape(path, paint);
}

void Canvas::drawLine(QPointF from, QPointF to, const Paint& paint) {
    QPainterPath path(from);
    path.lineTo(to);
    // A single segment encloses no area, so a fill would show nothing; the last argument strokes
    // it whatever the paint's style.
    drawShape(path, paint, true);
}

void Canvas::drawPoints(PointMode mode, std::span<const QPointF> points, const Paint& paint) {
    if (_recorder) {
        // Recorded as the call itself: a hairline dot is one pixel of the canvas it is
        // replayed on, whatever transform that canvas has then.
        std::vector<QPointF> copy(points.begin(), points.end());
        return record([mode, copy = std::move(copy), paint](Canvas& c) { c.drawPoints(mode, copy, paint); });
    }
    QPainterPath path;
    // With the default odd-even rule, dots that overlap would cancel out where they cross.
    path.setFillRule(Qt::WindingFill);
    switch (mode) {
        case PointMode::points: {
            // A dot is the stroke's width across (one pixel for a hairline), round with a round cap.
            const double pixel = 1.0 / std::max(1e-9, std::sqrt(std::abs(state().matrix.determinant())));
            // The root of the determinant is the transform's average scale: under scale(2, 2) it
            // is 2, so a hairline dot is 0.5 units wide. The 1e-9 floor prevents a division by
            // zero under a singular transform.
            const double size = paint.strokeWidth > 0 ? paint.strokeWidth : pixel;
            const QSizeF box(size, size);
            for (const QPointF& p : points) {
                const QRectF dot(p - QPointF(size / 2, size / 2), box);
                if (paint.strokeCap == StrokeCap::round)
                    path.addEllipse(dot);
                else
                    path.addRect(dot);
            }
            // The dots already have the stroke's width as their size, so they are filled; stroking
            // their outlines would make them larger.
            Paint fill = paint;
            fill.style = PaintStyle::fill;
            return drawShape(path, fill);
        }
        case PointMode::lines:
            // An odd last point is left out: five points give the segments 0-1 and 2-3. Writing i
            // + 1 on the left avoids the unsigned wrap of size() - 1 for an empty list.
            for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
                path.moveTo(points[i]);
                path.lineTo(points[i + 1]);
            }
            break;
        case PointMode::polygon:
            // Without this move the first line would start at (0, 0) instead of the first point.
            if (!points.empty()) path.moveTo(points[0]);
            for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
            break;
    }
    drawShape(path, paint, true);
}

void Canvas::drawPath(const QPainterPath& path, const Paint& paint) {
    drawShape(path, paint);
}

void Canvas::fillPathGroups(std::span<const std::vector<QPainterPath>> groups, const Paint& paint) {
    if (_recorder) {
        // The span belongs to the caller, so the paths are copied once. Copying the closure
        // afterwards copies a pointer, not the paths.
        auto copy = std::make_shared<const std::vector<std::vector<QPainterPath>>>(groups.begin(), groups.end());
        return record([copy, paint](Canvas& c) { c.fillPathGroups(*copy, paint); });
    }
    _device->fillPathGroups(groups, state().matrix, paint);
}

void Canvas::drawShadow(const QPainterPath& path, std::uint32_t argb, double elevation, bool transparentOccluder) {
    // A NaN or infinite elevation, zero, a negative one and an empty path all draw nothing.
    if (!std::isfinite(elevation) || elevation <= 0 || path.isEmpty()) return;
    elevation = std::min(elevation, 1000.0);
    // Ambient: 10 % of the colour's alpha, spread by half the elevation. Key light: 25 %,
    // dropped by half the elevation and spread by three quarters of it.
    struct Layer {
        double alpha, offset, sigma;
    };
    // At elevation 8 and colour alpha 128, the ambient layer gets alpha 13 and sigma 4, the key
    // layer alpha 32, offset 4 and sigma 6.
    const Layer layers[] = {{0.10, 0.0, 0.5 * elevation}, {0.25, 0.5 * elevation, 0.75 * elevation}};
    // No recording branch is needed, as the calls below each record themselves.
    const int count = save();
    // Clipped before any offset is applied, so the hole lies under the shape itself and not under
    // the shifted shadow.
    if (!transparentOccluder) clipPath(path, ClipOp::difference);
    for (const Layer& layer : layers) {
        const auto alpha = std::uint32_t(std::lround(double(argb >> 24) * layer.alpha));
        Paint paint = Paint::fill((alpha << 24) | (argb & 0xFFFFFFu));
        paint.maskFilter = MaskFilter::blur(BlurStyle::normal, layer.sigma);
        // Each layer has its own save, so one layer's offset does not carry over to the next.
        save();
        translate(0, layer.offset);
        drawPath(path, paint);
        restore();
    }
    restoreToCount(count);
}

void Canvas::drawImage(const QImage& image, QPointF topLeft, const Paint& paint) {
    drawImageRect(image, QRectF(image.rect()), QRectF(topLeft, QSizeF(image.size())), paint);
}

void Canvas::drawImageRect(const QImage& image, const QRectF& src, const QRectF& dst, const Paint& paint) {
    // Capturing the QImage copies no pixels; Qt shares them until one of the copies is written to.
    if (_recorder) return record([image, src, dst, paint](Canvas& c) { c.drawImageRect(image, src, dst, paint); });
    _device->drawImageRect(image, src, dst, state().matrix, paint);
}

void Canvas::drawMesh(const TriangleMesh& mesh, BlendMode mode, const Paint& paint) {
    // Checked ahead of the recording branch, so a mismatch throws at the call and not during
    // playback. Empty arrays pass, as both are optional.
    if ((!mesh.texCoords.empty() && mesh.texCoords.size() != mesh.positions.size()) ||
        (!mesh.colors.empty() && mesh.colors.size() != mesh.positions.size()))
        throw std::invalid_argument("Canvas.drawMesh: texture coordinates or colours do not match the positions");
    if (_recorder) {
        auto copy = std::make_shared<const TriangleMesh>(mesh);
        return record([copy, mode, paint](Canvas& c) { c.drawMesh(*copy, mode, paint); });
    }
    _device->drawMesh(mesh, mode, state().matrix, paint);
}

void Canvas::drawParagraph(const Paragraph& paragraph, QPointF topLeft, const Paint& paint) {
    if (_recorder) {
        // The recording keeps the text and styles (the paragraph object may go away). Each
        // playback lays them out again at the same width on its own thread, so a long text is
        // never laid out on the recording thread, and a text layout, whose glyphs come from the
        // font cache of the thread that made it, is never shared between threads.
        auto copy = std::make_shared<const Paragraph>(paragraph.unlaidCopy());
        const std::optional<double> width =
            paragraph.isLaidOut() ? std::optional<double>(paragraph.layoutWidth()) : std::nullopt;
        return record([copy, width, topLeft, paint](Canvas& c) {
            Paragraph local = copy->unlaidCopy();
            // A paragraph without a layout when recorded is also drawn without one, just as in
            // direct painting.
            if (width) local.layout(*width);
            c.drawParagraph(local, topLeft, paint);
        });
    }
    _device->drawParagraph(paragraph, topLeft, state().matrix, paint);
}

void Canvas::drawPicture(const Picture& picture) {
    if (_recorder) return record([picture](Canvas& c) { c.drawPicture(picture); });
    picture.playback(*this);
}

void Canvas::drawDeferred(Picture::Op op) {
    // The wrapper undoes saves, transforms and clips that op leaves behind: entered at count 3, op
    // runs at 4 and restoreToCount returns to 3. op is moved in because the wrapper may run long
    // after this call.
    Picture::Op balanced = [op = std::move(op)](Canvas& c) {
        const int count = c.save();
        op(c);
        c.restoreToCount(count);
    };
    if (_recorder) return record(std::move(balanced));
    balanced(*this);
}

}  // namespace vd
