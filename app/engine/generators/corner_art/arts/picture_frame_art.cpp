/*
 * Paints an ornamental band around the canvas. A rounded rectangle on the band's centre line is
 * measured once, and Frame turns a distance along it plus a sideways offset into a point and
 * direction, which the ornaments use to place themselves. The perimeter is divided into equal
 * repeats, so the pattern closes where it started. Rails go down first, then the chosen ornament,
 * the corner rosettes and finally the accent line, each over the ones before.
 */
#include "engine/generators/corner_art/arts/picture_frame_art.h"

#include "core/geometry/path_metric.h"
#include "framework/canvas/canvas.h"
#include "engine/generators/corner_art/arts/art_fields.h"
#include "engine/generators/noise/seeded_random.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

// Kept in the field order of schema(), as the values index the stored parameters.
enum Field : size_t { anchor, style, margin, bandWidth, repeats, waviness, ornamentSize, showRails, cornerRosettes };
// Kept in the order of the choice strings in schema().
enum Style : size_t { vine, garden, beads, scrolls };

constexpr double kPi = std::numbers::pi;

// A rounded rectangle as one contour, clockwise on screen, starting on the top edge.
QPainterPath roundedFrame(const QRectF& r, double radius) {
    // Limits the radius to half the shorter side so that the corner arcs cannot overlap: a 100 by
    // 40 rectangle with radius 30 gets 20.
    const double k = std::min({radius, r.width() / 2, r.height() / 2});
    const double d = 2 * k;
    QPainterPath path;
    path.moveTo(r.left() + k, r.top());
    path.lineTo(r.right() - k, r.top());
    // Qt counts arc angles counter-clockwise from the right, so 90 with a sweep of -90 goes from
    // the top of the circle to its right. Frame::at relies on this clockwise direction to know
    // which side is inside.
    path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
    path.lineTo(r.right(), r.bottom() - k);
    path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    path.lineTo(r.left() + k, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    path.lineTo(r.left(), r.top() + k);
    path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    path.closeSubpath();
    return path;
}

// The angle is in radians, and length lies along it. Saving and restoring the canvas keeps the
// turn from reaching later drawing.
void fillOval(Canvas& canvas, QPointF centre, double angle, double length, double width, uint32_t color) {
    const int saved = canvas.save();
    canvas.translate(centre.x(), centre.y());
    canvas.rotate(angle);
    canvas.drawOval(QRectF(-length / 2, -width / 2, length, width), Paint::fill(color));
    canvas.restoreToCount(saved);
}

// Petals reach from about 0.08 a to 1.03 a from the centre. The middle disc, of radius 0.32 a,
// comes last to cover their inner ends.
void drawFlower(Canvas& canvas, QPointF centre, uint32_t petal, uint32_t middle, double a, double rotation,
                int petals) {
    for (int k = 0; k < petals; ++k) {
        const double phi = 2 * kPi * k / petals + rotation;
        fillOval(canvas, centre + QPointF(std::cos(phi), std::sin(phi)) * 0.55 * a, phi, 0.95 * a, 0.62 * a, petal);
    }
    canvas.drawCircle(centre, 0.32 * a, Paint::fill(middle));
}

// The leaf grows from its base at the local origin, so the angle swings it around the point where
// it joins the stem. The curves reach half of their control height, giving a leaf b long and about
// 0.42 b wide.
void drawLeaf(Canvas& canvas, QPointF base, uint32_t fill, uint32_t vein, double angle, double b, double line) {
    const int saved = canvas.save();
    canvas.translate(base.x(), base.y());
    canvas.rotate(angle);
    QPainterPath outline;
    outline.moveTo(0, 0);
    outline.quadTo(0.45 * b, -0.42 * b, b, 0);
    outline.quadTo(0.45 * b, 0.42 * b, 0, 0);
    outline.closeSubpath();
    canvas.drawPath(outline, Paint::fill(fill));
    canvas.drawLine(QPointF(0, 0), QPointF(0.85 * b, 0), Paint::stroke(vein, 0.6 * line));
    canvas.restoreToCount(saved);
}

// Draws one and a half turns, with the radius shrinking from b to a quarter of b. The spiral is
// shifted back by 0.6 b so that it starts at 0.4 b, where the dot, spanning 0.37 b to 0.73 b,
// covers its open end.
void drawScroll(Canvas& canvas, QPointF centre, uint32_t lineColor, uint32_t dot, double angle, double b,
                double line) {
    const int saved = canvas.save();
    canvas.translate(centre.x(), centre.y());
    canvas.rotate(angle);
    QPainterPath spiral;
    for (int i = 0; i <= 40; ++i) {
        const double t = 3 * kPi * i / 40, r = b * (1 - 0.75 * i / 40.0);
        const QPointF p(r * std::cos(t) - 0.6 * b, r * std::sin(t));
        if (i == 0)
            spiral.moveTo(p);
        else
            spiral.lineTo(p);
    }
    Paint paint = Paint::stroke(lineColor, 1.5 * line);
    paint.strokeCap = StrokeCap::round;
    canvas.drawPath(spiral, paint);
    canvas.drawCircle(QPointF(0.55 * b, 0), 0.18 * b, Paint::fill(dot));
    canvas.restoreToCount(saved);
}

// Measurements shared by the ornaments: P is the frame's length, g the length of one repeat, amp
// the height of the wave, orn the ornament size and line the basic stroke width.
struct Frame {
    QRectF rect;
    double bw, P, g, amp, orn, line;
    PathMetric metric;

    // The point at distance d along the frame pushed k into it, and the direction there.
    PathTangent at(double d, double k) const {
        // Wraps any distance into one lap, negative ones included: with P 400, -10 becomes 390.
        d = std::fmod(std::fmod(d, P) + P, P);
        PathTangent t = metric.tangentAt(d).value_or(PathTangent{rect.topLeft(), QPointF(1, 0)});
        // Turns the direction a quarter clockwise on screen. On the top edge (1, 0) becomes (0,
        // 1), which is down and so into the frame; a negative k goes outward.
        t.position += QPointF(-t.vector.y(), t.vector.x()) * k;
        return t;
    }
    // One full wave per repeat. As the repeats fill the perimeter exactly, the wave is back at
    // zero where the lap ends.
    double wave(double d) const { return amp * std::sin(2 * kPi * d / g); }
};

}  // namespace

const ParamsSchemaPtr& PictureFrameArt::schema() const {
    static const ParamsSchemaPtr instance = ParamsSchema::make(
        "pictureFrame", {artAnchorField(ArtAnchor::center),
                         {"style", ParamFieldKind::enumField, Json("garden"), {"vine", "garden", "beads", "scrolls"}},
                         {"margin", ParamFieldKind::doubleField, Json(0.03)},
                         {"bandWidth", ParamFieldKind::doubleField, Json(0.07)},
                         {"repeats", ParamFieldKind::intField, Json(28)},
                         {"waviness", ParamFieldKind::doubleField, Json(0.6)},
                         {"ornamentSize", ParamFieldKind::doubleField, Json(0.8)},
                         {"showRails", ParamFieldKind::boolField, Json(true)},
                         {"cornerRosettes", ParamFieldKind::boolField, Json(true)}});
    return instance;
}

// The upper limit also bounds the work in paint, whose loops grow with this count.
int64_t PictureFrameArt::repeatCount(const ParamValues& a) {
    return std::clamp<int64_t>(art::integer(a, repeats), 4, kMaxRepeats);
}

void PictureFrameArt::paint(Canvas& canvas, QSizeF size, const ParamValues& a, const ArtStyle& artStyle,
                            int64_t seed) const {
    if (!(size.width() > 0 && size.height() > 0)) return;
    SeededRandom random(art::seedOr(seed, kSeedForZero));
    const double m = std::min(size.width(), size.height());
    const double bw = art::clamped(art::number(a, bandWidth), 0.005, 0.25) * m;
    // Half the band is added because rect is the centre line: with a short side of 1000, margin
    // 0.03 and bandWidth 0.07, the inset is 30 + 35 = 65, and the band's outer edge sits at 30.
    const double inset = art::clamped(art::number(a, margin), 0, 0.3) * m + bw / 2;
    const QRectF rect(QPointF(inset, inset), QPointF(size.width() - inset, size.height() - inset));
    if (!(rect.width() > 0 && rect.height() > 0)) return;
    art::requireRamp(artStyle, "pictureFrame");
    const QPainterPath framePath = roundedFrame(rect, 0.9 * bw);
    const std::vector<PathMetric> metrics = computePathMetrics(framePath);
    if (metrics.empty()) return;
    const int64_t count = repeatCount(a);
    // The remaining members start at zero and are filled in below, since g depends on the measured
    // length P. The frame is a single contour, so the first metric covers all of it.
    Frame f{rect, bw, metrics.front().length(), 0, 0, 0, 0, metrics.front()};
    f.g = f.P / double(count);
    f.amp = 0.38 * bw * art::clamped(art::number(a, waviness), 0, 1);
    f.orn = bw / 2 * art::clamped(art::number(a, ornamentSize), 0.2, 1.5);
    f.line = std::max(1.0, 0.06 * bw);
    const double o = artStyle.opacity;
    const uint32_t c0 = applyOpacity(art::rampAt(artStyle, 0), o), c1 = applyOpacity(art::rampAt(artStyle, 1), o),
                   c2 = applyOpacity(art::rampAt(artStyle, 2), o), c3 = applyOpacity(art::rampAt(artStyle, 3), o);

    if (art::flag(a, showRails)) {
        // A negative e gives the inner rail and a positive one the outer. Changing the radius by
        // the same e keeps the corners concentric: with bw 70 the radii are 28 and 98.
        for (const double e : {-bw / 2, bw / 2})
            canvas.drawPath(roundedFrame(rect.adjusted(-e, -e, e, e), std::max(0.0, 0.9 * bw + e)),
                            Paint::stroke(c0, 1.2 * f.line));
    }
    const size_t shape = art::choice(a, style);
    if (shape == vine || shape == garden) {
        QPainterPath vinePath;
        const int64_t points = 16 * count;
        // Sixteen segments per wave. The inclusive end brings the line round to its starting point
        // and closes the gap.
        for (int64_t i = 0; i <= points; ++i) {
            const double d = double(i) * f.P / double(points);
            const QPointF p = f.at(d, f.wave(d)).position;
            if (i == 0)
                vinePath.moveTo(p);
            else
                vinePath.lineTo(p);
        }
        Paint stem = Paint::stroke(c0, 1.4 * f.line);
        stem.strokeCap = StrokeCap::round;
        canvas.drawPath(vinePath, stem);
        for (int64_t i = 0; i < count; ++i) {
            // Two leaves per repeat, at 0.12 and 0.62 of it. The first leans into the frame, the
            // second out of it, each toward the side to which the vine is swinging.
            for (const auto& [frac, side] : {std::pair{0.0, 1.0}, std::pair{0.5, -1.0}}) {
                const double d = (double(i) + frac + 0.12) * f.g;
                const PathTangent t = f.at(d, f.wave(d));
                // A repeat uses four draws for a vine and a fifth for the garden's flower, so the
                // same seed gives the two styles different leaves after the first repeat.
                const double r1 = random.nextDouble(), r2 = random.nextDouble();
                drawLeaf(canvas, t.position, c1, c0, std::atan2(t.vector.y(), t.vector.x()) + side * (0.75 + 0.25 * r1),
                         (0.85 + 0.3 * r2) * f.orn, f.line);
            }
            if (shape == garden) {
                // A quarter of the way through a repeat the wave peaks, so the flower sits at the
                // vine's innermost point.
                const double d = (double(i) + 0.25) * f.g;
                const QPointF p = f.at(d, f.wave(d)).position;
                drawFlower(canvas, p, c2, c3, 0.55 * f.orn, kPi * random.nextDouble(), 5);
            }
        }
    } else if (shape == beads) {
        for (int64_t i = 0; i < 2 * count; ++i) {
            const QPointF p = f.at(double(i) * f.g / 2, 0).position;
            // Large and small beads alternate every half repeat; the even total keeps that pattern
            // intact where the lap closes. The highlight is always up and to the left, whichever
            // side of the frame the bead is on.
            if (i % 2 == 0) {
                const double R = 0.42 * f.orn;
                canvas.drawCircle(p, R, Paint::fill(c2));
                canvas.drawCircle(p - QPointF(0.3 * R, 0.3 * R), 0.3 * R, Paint::fill(c3));
            } else {
                canvas.drawCircle(p, 0.2 * f.orn, Paint::fill(c1));
            }
        }
    } else {
        for (int64_t i = 0; i < count; ++i) {
            const PathTangent t = f.at((double(i) + 0.5) * f.g, 0);
            // Scrolls are sized from the band width alone, so ornamentSize and waviness do not
            // change them.
            drawScroll(canvas, t.position, c0, c1, std::atan2(t.vector.y(), t.vector.x()), 0.36 * bw, f.line);
        }
    }
    if (art::flag(a, cornerRosettes)) {
        const QPointF centre = rect.center();
        for (const QPointF corner : {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()}) {
            const QPointF toward = centre - corner;
            const double length = std::hypot(toward.x(), toward.y());
            // Moves the rosette from the square corner of rect toward the centre, because the
            // rounded centre line passes inside that corner. The length test avoids a division by
            // zero.
            const QPointF p = length > 0 ? corner + toward / length * 0.26 * bw : corner;
            drawFlower(canvas, p, c2, c3, 0.55 * bw, kPi / 5, 8);
        }
    }
    if (artStyle.accentLine) canvas.drawPath(framePath, Paint::stroke(applyOpacity(*artStyle.accentLine, o), 0.6 * f.line));
}

}  // namespace vd
