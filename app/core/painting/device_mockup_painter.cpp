/*
 * Paints a device frame around a transparent hole where the screen content will show.
 * deviceMockupSize picks the picture's size from the target, and paintDeviceMockup turns the
 * fractional screen rectangle into pixels and draws either a laptop or a hand-held. Painting runs
 * from back to front: side parts first on a hand-held, then the body and camera, with the screen
 * cut out last so that nothing covers the hole.
 */
#include "core/painting/device_mockup_painter.h"

#include "framework/canvas/canvas.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

constexpr uint32_t kMetalLight = 0xFF5A5C62u;
constexpr uint32_t kMetalMid = 0xFF2C2D31u;
constexpr uint32_t kMetalDark = 0xFF3C3D42u;
constexpr uint32_t kGlass = 0xFF09090Bu;
constexpr uint32_t kLensRing = 0xFF26282Eu;
constexpr uint32_t kLens = 0xFF0F1116u;

// How a hand-held device is drawn, in portrait: radii relative to the body's long side, side
// room relative to the margin beside the screen.
struct HandheldStyle {
    double bodyRadius = 0;
    double minScreenRadius = 0;  // as a fraction of the body radius
    double sideRoom = 0;         // part of the side margins left free for buttons or a crown
    bool camera = false;
    bool buttons = false;
    bool crown = false;
};

HandheldStyle styleFor(DevicePlatform platform) {
    switch (platform) {
        case DevicePlatform::iosTablet:
            return {0.045, 0.35, 0.0, true, false, false};
        case DevicePlatform::appleWatch:
            return {0.19, 0.5, 0.5, false, false, true};
        // Takes in every remaining platform; mac never gets here, as paintDeviceMockup sends it to
        // paintLaptop.
        default:
            return {0.074, 0.5, 0.3, true, true, false};
    }
}

RRect roundRect(const QRectF& rect, double radius) {
    return RRect::fromRectXY(rect, radius, radius);
}

// Corner radii shrink by the same amount as the edges, which keeps the inner outline concentric
// with the outer one. A radius of 10 inset by 6 becomes 4; inset by 12 it stops at 0 instead of
// turning negative.
RRect inset(const RRect& r, double by) {
    const auto less = [by](QSizeF s) { return QSizeF(std::max(0.0, s.width() - by), std::max(0.0, s.height() - by)); };
    return RRect::fromRectAndCorners(r.rect.adjusted(by, by, -by, -by), less(r.topLeft), less(r.topRight),
                                     less(r.bottomRight), less(r.bottomLeft));
}

Paint metalPaint(const QRectF& area) {
    Paint paint;
    paint.shader = Shader::linearGradient(area.topLeft(), area.bottomRight(), {kMetalLight, kMetalMid, kMetalDark},
                                          {0.0, 0.55, 1.0});
    return paint;
}

// A thin light rim, brightest towards the top left, as light catching the body's edge.
void paintEdgeHighlight(Canvas& canvas, const RRect& body) {
    Paint rim = Paint::stroke(0xFFFFFFFFu, 1.2);
    const QRectF& r = body.rect;
    rim.shader =
        Shader::linearGradient(r.topLeft(), r.bottomRight(), {0x80FFFFFFu, 0x14FFFFFFu, 0x38FFFFFFu}, {0.0, 0.5, 1.0});
    // Half the 1.2 stroke width, so the outer edge of the rim lies on the body's edge and does not
    // spill past it.
    canvas.drawRRect(inset(body, 0.6), rim);
}

// Metal band, black glass bezel and its faint edge.
void paintBody(Canvas& canvas, const RRect& body, double band) {
    canvas.drawRRect(body, metalPaint(body.rect));
    paintEdgeHighlight(canvas, body);
    const RRect glass = inset(body, band);
    canvas.drawRRect(glass, Paint::fill(kGlass));
    canvas.drawRRect(inset(glass, 0.5), Paint::stroke(0x22FFFFFFu, 1.0));
}

void paintCamera(Canvas& canvas, QPointF centre, double radius) {
    canvas.drawCircle(centre, radius, Paint::fill(kLensRing));
    canvas.drawCircle(centre, radius * 0.68, Paint::fill(kLens));
    canvas.drawCircle(centre + QPointF(-radius * 0.22, -radius * 0.22), radius * 0.2, Paint::fill(0x7090A8D0u));
}

void cutScreen(Canvas& canvas, const RRect& screen) {
    Paint cut = Paint::fill(0xFFFFFFFFu);
    // With dstOut an opaque source erases what lies beneath it, so only the alpha of the fill
    // matters, not its white.
    cut.blendMode = BlendMode::dstOut;
    canvas.drawRRect(screen, cut);
}

// A side key from the picture's edge into the body, so only its outer part shows.
void paintKey(Canvas& canvas, double outerX, double innerX, double top, double bottom) {
    // Left keys run from the picture's edge rightwards and right keys leftwards, so the two x
    // values are put in order to keep the width positive.
    const QRectF key(QPointF(std::min(outerX, innerX), top), QPointF(std::max(outerX, innerX), bottom));
    canvas.drawRRect(roundRect(key, std::min(3.0, key.width() / 2)), metalPaint(key));
}

void paintPhoneKeys(Canvas& canvas, const QSizeF& page, const QRectF& body) {
    const double h = body.height();
    const auto left = [&](double from, double to) {
        // The 2 pixels of overlap go under the body, which is painted later, so no gap shows at
        // the joint.
        paintKey(canvas, 0, body.left() + 2, body.top() + from * h, body.top() + to * h);
    };
    left(0.17, 0.205);
    left(0.25, 0.31);
    left(0.33, 0.39);
    paintKey(canvas, page.width(), body.right() - 2, body.top() + 0.27 * h, body.top() + 0.36 * h);
}

void paintCrown(Canvas& canvas, const QSizeF& page, const QRectF& body) {
    const double h = body.height();
    const QRectF crown(QPointF(body.right() - 2, body.top() + 0.26 * h), QPointF(page.width(), body.top() + 0.4 * h));
    Paint ridged;
    // The gradient spans only 2.5 pixels and is mirrored, so light and dark repeat every 5 pixels
    // down the crown and read as ridges.
    ridged.shader = Shader::linearGradient(crown.topLeft(), crown.topLeft() + QPointF(0, 2.5), {kMetalLight, kMetalMid},
                                           {}, TileMode::mirror);
    canvas.drawRRect(roundRect(crown, 3), ridged);
    // The button reaches 45% of the way from the body to the picture's edge, so it stands out less
    // than the crown, which goes all the way.
    const double buttonOut = body.right() + 0.45 * (page.width() - body.right());
    paintKey(canvas, buttonOut, body.right() - 2, body.top() + 0.5 * h, body.top() + 0.66 * h);
}

void paintHandheld(Canvas& canvas, const DeviceTarget& target, const QSizeF& page, const QRectF& screen) {
    const HandheldStyle style = styleFor(target.platform);
    // With a side room of 0.3, a 40 pixel margin beside the screen gives 12 pixels to the keys and
    // leaves 28 for the bezel.
    const double leftRoom = style.sideRoom * screen.left();
    const double rightRoom = style.sideRoom * (page.width() - screen.right());
    const QRectF bodyRect(QPointF(leftRoom, 0), QPointF(page.width() - rightRoom, page.height()));
    // The screen's corner radius is derived from this one. A phone body 1000 pixels long gets 74;
    // a widest bezel of 30 gives the screen 44, while one of 50 would give 24 and is raised to the
    // floor of 37.
    const double radius = style.bodyRadius * std::max(bodyRect.width(), bodyRect.height());
    const auto [thinnest, thickest] = std::minmax({screen.left() - bodyRect.left(), bodyRect.right() - screen.right(),
                                                   screen.top() - bodyRect.top(), bodyRect.bottom() - screen.bottom()});
    // The thinnest bezel sets the metal band, so black glass stays visible on a narrow side: 10
    // pixels give a band of 3, while 28 would give 8.4 and is held at 6.
    const double band = std::clamp(0.3 * thinnest, 2.0, 6.0);

    // Keys and crown come before the body, which covers their inner ends.
    if (style.buttons) paintPhoneKeys(canvas, page, bodyRect);
    if (style.crown) paintCrown(canvas, page, bodyRect);
    paintBody(canvas, roundRect(bodyRect, radius), band);
    if (style.camera) {
        // Centred on the black glass above the screen, not on the metal band.
        const double glassTop = bodyRect.top() + band, glass = screen.top() - glassTop;
        paintCamera(canvas, {screen.center().x(), glassTop + glass / 2}, std::clamp(0.3 * glass, 2.5, 9.0));
    }
    // Concentric with the body where the bezel is widest, so no side looks pinched.
    cutScreen(canvas, roundRect(screen, std::max(radius - thickest, style.minScreenRadius * radius)));
}

// The laptop's base seen from the front: a slab wider than the lid with rounded lower corners,
// a hinge shadow along the top and the opening notch at its middle.
void paintLaptopBase(Canvas& canvas, const QSizeF& page, const QRectF& lid, double top) {
    // The base takes 4.5% of the page height below the lid, 45 pixels on a page 1000 high, so the
    // target's screen rectangle has to leave that much room under the chin.
    const double w = page.width(), h = 0.045 * page.height(), bottom = top + h;
    QPainterPath slab;
    slab.moveTo(0, top);
    slab.lineTo(w, top);
    slab.lineTo(w, top + 0.35 * h);
    // The sides drop straight for 35% of the height, then curve inwards to 6% of the width; the
    // second curve mirrors this on the left.
    slab.cubicTo(w, bottom, w - 0.03 * w, bottom, w - 0.06 * w, bottom);
    slab.lineTo(0.06 * w, bottom);
    slab.cubicTo(0.03 * w, bottom, 0, bottom, 0, top + 0.35 * h);
    slab.closeSubpath();
    Paint aluminium;
    aluminium.shader = Shader::linearGradient(
        {0, top}, {0, bottom}, {0xFF74767Cu, 0xFF4C4E53u, 0xFF2E2F33u, 0xFF1A1B1Eu}, {0.0, 0.18, 0.7, 1.0});
    canvas.drawPath(slab, aluminium);
    // Half a pixel down, a one-pixel line covers the top row exactly instead of straddling two.
    canvas.drawLine({0, top + 0.5}, {w, top + 0.5}, Paint::stroke(0x90FFFFFFu, 1.0));

    Paint hinge;
    // The end colour is the start colour with zero alpha, so the shadow fades out without shifting
    // in hue.
    hinge.shader = Shader::linearGradient({0, top}, {0, top + 0.18 * h}, {0xFF101114u, 0x00101114u});
    canvas.drawRect(QRectF(lid.left(), top, lid.width(), 0.18 * h), hinge);

    const QRectF notch(w / 2 - 0.07 * w, top, 0.14 * w, 0.3 * h);
    Paint recess;
    recess.shader = Shader::linearGradient(notch.topLeft(), notch.bottomLeft(), {0xFF1E1F23u, 0xFF44464Bu});
    const QSizeF round(0.15 * h, 0.15 * h);
    canvas.drawRRect(RRect::fromRectAndCorners(notch, {}, {}, round, round), recess);
}

void paintLaptop(Canvas& canvas, const QSizeF& page, const QRectF& screen) {
    // The lid is built outwards from the screen: a 1000 by 600 screen gets 30 at each side, 25.2
    // above for the camera and 18 below.
    const double side = 0.03 * screen.width(), top = 0.042 * screen.height(), chin = 0.03 * screen.height();
    const QRectF lidRect = screen.adjusted(-side, -top, side, chin);
    const QSizeF lidCorner(0.018 * page.width(), 0.018 * page.width());
    // The lower corners stay square because the lid meets the base there.
    const RRect lid = RRect::fromRectAndCorners(lidRect, lidCorner, lidCorner, {}, {});
    paintBody(canvas, lid, 3.0);
    paintCamera(canvas, {screen.center().x(), lidRect.top() + top / 2}, 0.2 * top);
    // The base starts at the lid's lower edge and is drawn after it, so the hinge shadow lines up
    // with the lid's width.
    paintLaptopBase(canvas, page, lidRect, lidRect.bottom());
    const QSizeF screenCorner(0.012 * screen.width(), 0.012 * screen.width());
    cutScreen(canvas, RRect::fromRectAndCorners(screen, screenCorner, screenCorner, {}, {}));
}

QRectF onPage(const QRectF& fractions, const QSizeF& page) {
    return QRectF(QPointF(fractions.left() * page.width(), fractions.top() * page.height()),
                  QPointF(fractions.right() * page.width(), fractions.bottom() * page.height()));
}

}  // namespace

QSize deviceMockupSize(const DeviceTarget& target, int maxSide) {
    const QRectF& fractions = target.screenRect;
    // Dividing by the screen's share gives the whole device at full resolution. A 1000 by 2000
    // screen filling 0.8 of each side makes 1250 by 2500; with maxSide 1000 the scale is 2.5 and
    // the result 500 by 1000.
    const double fullWidth = target.width / fractions.width();
    const double fullHeight = target.height / fractions.height();
    // The lower bound of 1 means a device that already fits is never enlarged.
    const double scale = std::max(1.0, std::max(fullWidth, fullHeight) / maxSide);
    return QSize(std::max(1, int(std::lround(fullWidth / scale))), std::max(1, int(std::lround(fullHeight / scale))));
}

QImage paintDeviceMockup(const DeviceTarget& target, QSize size) {
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared first; the corners outside the body stay
    // transparent.
    image.fill(Qt::transparent);
    Canvas canvas(image);
    if (target.platform == DevicePlatform::mac) {
        paintLaptop(canvas, QSizeF(size), onPage(target.screenRect, QSizeF(size)));
        return image;
    }
    // A landscape hand-held is its portrait twin with the axes exchanged, so one drawing
    // serves both and the light still falls from the top left.
    const bool landscape = target.width > target.height;
    // A 2000 by 1000 picture is laid out as a 1000 by 2000 page, and the screen fractions are
    // exchanged to match.
    const QSizeF page = landscape ? QSizeF(size).transposed() : QSizeF(size);
    const QRectF fractions = landscape ? transposedRect(target.screenRect) : target.screenRect;
    // This matrix sends (x, y) to (y, x): a point at (10, 200) on the portrait page lands at (200,
    // 10). The camera above the screen ends up to its left, and the left-hand keys come out along
    // the top.
    if (landscape) canvas.concat(QTransform(0, 1, 1, 0, 0, 0));
    paintHandheld(canvas, target, page, onPage(fractions, page));
    return image;
}

}  // namespace vd
