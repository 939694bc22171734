#include "services/studio_paint/appicon_home_screen_painter.h"

#include "core/constants/screen_cutout.h"
#include "core/geometry/app_icon_mask.h"
#include "core/geometry/path_shapes.h"
#include "core/painting/home_screen_tile_painter.h"
#include "framework/canvas/paragraph.h"
#include "framework/values/hash_combine.h"
#include "services/showcase/home_screen/appicon_home_screen_slots.h"
#include "services/studio_paint/home_screen_tile_cache.h"

#include <QFont>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace vd {
namespace {

constexpr double kMinFontSize = 4;
constexpr uint32_t kClockColor = 0xF2FFFFFFu;
constexpr uint32_t kGlyphColor = 0xE6FFFFFFu;

// A shadow's blur radius as the text engine's standard deviation.
double sigmaForRadius(double radius) {
    return radius * 0.57735 + 0.5;
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

enum class Anchor { centre, left, right };

Paragraph textLine(const std::string& text, double size, int weight, uint32_t color, double letterSpacing,
                   TextShadow shadow, double maxWidth) {
    TextSpan root;
    root.text = QString::fromStdString(text);
    root.style.color = color;
    root.style.fontSize = size;
    root.style.weight = weight;
    root.style.letterSpacing = letterSpacing;
    root.style.shadows = std::vector<TextShadow>{shadow};
    ParagraphStyle style{QFont(), color};
    style.maxLines = 1;
    style.ellipsis = QStringLiteral("\u2026");
    Paragraph paragraph(std::move(root), std::move(style));
    paragraph.layout(maxWidth);
    return paragraph;
}

void drawClock(Canvas& canvas, double size, Anchor anchor, double x, double centreY) {
    if (size < kMinFontSize) return;
    const Paragraph clock =
        textLine("9:41", size, 600, kClockColor, 0.01 * size, TextShadow{0x66000000u, QPointF(0, 0), sigmaForRadius(2)},
                 std::numeric_limits<double>::infinity());
    const double width = clock.longestLine();
    const double left = anchor == Anchor::centre ? x - width / 2 : anchor == Anchor::left ? x : x - width;
    canvas.drawParagraph(clock, QPointF(left, centreY - clock.height() / 2));
}

void drawStatusGlyphs(Canvas& canvas, double x0, double y0, double c) {
    const Paint paint = Paint::fill(kGlyphColor);
    QPainterPath battery;
    addRoundedRect(battery, QRectF(QPointF(x0 - 2.2 * c, y0), QPointF(x0, y0 + 1.1 * c)), 0.3 * c);
    canvas.drawPath(battery, paint);
    QPainterPath wedge;
    const std::array<QPointF, 3> corners{QPointF(x0 - 4.2 * c, y0 + 1.1 * c), QPointF(x0 - 2.9 * c, y0 + 1.1 * c),
                                         QPointF(x0 - 3.55 * c, y0)};
    addPolygon(wedge, corners, true);
    canvas.drawPath(wedge, paint);
    // Bars rise towards the battery, as a phone's signal meter does: the shortest stands
    // furthest left.
    for (int i = 0; i < 4; ++i) {
        const double left = x0 - 5.22 * c - 0.45 * c * (3 - i);
        const double height = (0.35 + 0.22 * i) * 1.1 * c;
        canvas.drawRect(QRectF(left, y0 + 1.1 * c - height, 0.22 * c, height), paint);
    }
}

Paint roundStroke(uint32_t color, double width) {
    Paint paint = Paint::stroke(color, width);
    paint.strokeCap = StrokeCap::round;
    return paint;
}

QRectF circleBox(QPointF centre, double radius) {
    return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
}

void drawStatusRing(Canvas& canvas, QPointF centre, double r) {
    canvas.drawArc(circleBox(centre, r), radians(150), radians(240), false, roundStroke(kClockColor, 0.13 * r));
    for (double degrees : {126.0, 102.0, 78.0, 54.0}) {
        const QPointF dot(centre.x() + r * std::cos(radians(degrees)), centre.y() + r * std::sin(radians(degrees)));
        canvas.drawCircle(dot, 0.065 * r, Paint::fill(0x99FFFFFFu));
    }
    const double f = 0.95 * r;
    const QPointF point(centre.x(), centre.y() - 0.5 * r + 0.85 * f);
    for (double radius : {0.85 * f, 0.58 * f, 0.32 * f}) {
        canvas.drawArc(circleBox(point, radius), radians(-140.4), radians(100.8), false,
                       roundStroke(kClockColor, 0.11 * f));
    }
    canvas.drawCircle(point, 0.07 * f, Paint::fill(kClockColor));
}

void drawSearchButton(Canvas& canvas, QPointF centre, double r) {
    canvas.drawCircle(centre, r, Paint::fill(0x33FFFFFFu));
    canvas.drawCircle(centre, r, Paint::stroke(0x80FFFFFFu, 0.06 * r));
    const QPointF lens = centre + QPointF(-0.08 * r, -0.08 * r);
    const Paint ink = roundStroke(kClockColor, 0.12 * r);
    canvas.drawCircle(lens, 0.3 * r, ink);
    canvas.drawLine(lens + QPointF(0.22 * r, 0.22 * r), lens + QPointF(0.48 * r, 0.48 * r), ink);
}

void drawLabel(Canvas& canvas, const std::string& text, const QRectF& box, double s) {
    const double size = 0.2 * s;
    if (size < kMinFontSize || text.empty()) return;
    const double width = 1.5 * s;
    const Paragraph label =
        textLine(text, size, 500, 0xFFFFFFFFu, 0, TextShadow{0x99000000u, QPointF(0, 1), sigmaForRadius(2)}, width);
    canvas.drawParagraph(label, QPointF(box.center().x() - label.longestLine() / 2, box.bottom() + 0.14 * s));
}

ScreenCutout cutoutOf(const AppIconDeviceScene& scene) {
    if (scene.layout == AppIconSceneLayout::foldOuter) return ScreenCutout::duoCover;
    if (scene.layout == AppIconSceneLayout::foldInner) return ScreenCutout::none;
    if (scene.kind == AppIconDeviceKind::iphone) return ScreenCutout::island;
    if (scene.kind == AppIconDeviceKind::android) return ScreenCutout::punchHole;
    return ScreenCutout::none;
}

// One paint's worth of state: the screen, the scene's measures and where the decoys stand.
class HomeScreenPass {
  public:
    HomeScreenPass(const AppIconHomeScreenPainter& painter, Canvas& canvas, QSizeF size)
        : _p(painter),
          _canvas(canvas),
          _rect(QPointF(0, 0), size),
          _s(painter.scene.tileFraction * size.width()),
          _iconPath([&scene = painter.scene](const QRectF& rect) { return scene.iconPath(rect); }),
          _finish(painter.apps ? painter.apps->finish : PlateFinish{}),
          _tiles(painter.tiles ? *painter.tiles : HomeScreenTileCache::instance()) {}

    void run() {
        if (_p.layer != AppIconHomeScreenLayer::content) wallpaper();
        if (_p.layer == AppIconHomeScreenLayer::wallpaper) return;
        topBar();
        if (_p.scene.slotColumn >= 0) grid();
        if (_p.scene.showsPageDots) pageDots();
        dock();
        if (appIconSceneIsFold(_p.scene)) {
            drawSearchButton(_canvas, QPointF(appIconFoldColumnX(_p.scene, _rect), _rect.bottom() - 0.8 * _s),
                             0.41 * _s);
        }
        const QPainterPath cutout = screenCutoutPath(cutoutOf(_p.scene), _rect);
        if (!cutout.isEmpty()) _canvas.drawPath(cutout, Paint::fill(0xFF000000u));
    }

  private:
    double W() const { return _rect.width(); }
    double H() const { return _rect.height(); }

    void wallpaper() {
        _p.backdrop.paintFramedAs(_canvas, _rect, W() / H());
        Paint shade;
        shade.shader = Shader::linearGradient(QPointF(_rect.center().x(), _rect.top()),
                                              QPointF(_rect.center().x(), _rect.bottom()),
                                              {0x33000000u, 0x00000000u, 0x4D000000u}, {0, 0.35, 1});
        _canvas.drawRect(_rect, shade);
    }

    void topBar() {
        const double L = _rect.left(), T = _rect.top(), R = _rect.right();
        if (appIconSceneIsFold(_p.scene)) {
            const bool inner = _p.scene.layout == AppIconSceneLayout::foldInner;
            const double x = appIconFoldColumnX(_p.scene, _rect);
            drawClock(_canvas, 0.31 * _s, Anchor::centre, x, T + (inner ? 0.68 : 1.53) * _s);
            drawStatusRing(_canvas, QPointF(x, T + (inner ? 1.27 : 2.08) * _s), 0.34 * _s);
            return;
        }
        switch (_p.scene.kind) {
            case AppIconDeviceKind::iphone:
                drawClock(_canvas, 0.0165 * H(), Anchor::centre, L + 0.155 * W(), T + 0.035 * H());
                drawStatusGlyphs(_canvas, R - 0.1 * W(), T + 0.028 * H(), 0.012 * W());
                break;
            case AppIconDeviceKind::android:
                drawClock(_canvas, 0.0145 * H(), Anchor::left, L + 0.055 * W(), T + 0.024 * H());
                drawStatusGlyphs(_canvas, R - 0.055 * W(), T + 0.018 * H(), 0.012 * W());
                break;
            case AppIconDeviceKind::mac:
                menuBar();
                break;
        }
    }

    void menuBar() {
        const double band = 0.035 * H();
        const double T = _rect.top();
        _canvas.drawRect(QRectF(_rect.left(), T, W(), band), Paint::fill(0x33000000u));
        const double pillHeight = 0.28 * band;
        double x = _rect.left() + 0.02 * W();
        for (double width : {0.018, 0.03, 0.024, 0.026, 0.022}) {
            QPainterPath pill;
            addRoundedRect(pill, QRectF(x, T + (band - pillHeight) / 2, width * W(), pillHeight), pillHeight / 2);
            _canvas.drawPath(pill, Paint::fill(0x99FFFFFFu));
            x += width * W() + 0.014 * W();
        }
        drawClock(_canvas, 0.46 * band, Anchor::right, _rect.right() - 0.02 * W(), T + band / 2);
    }

    // The next decoy of a list, or none when it has run out.
    const HomeScreenApp* next(const std::vector<HomeScreenApp>* list, size_t& cursor) const {
        if (!list || cursor >= list->size()) return nullptr;
        return &(*list)[cursor++];
    }

    void userTile(const QRectF& box) {
        _tiles.paintShadow(_canvas, box, _p.shapeKey(), _iconPath);
        imageTile(box, _p.icon);
    }

    void imageTile(const QRectF& box, const QImage& image) {
        const QPainterPath outline = _iconPath(box);
        if (!image.isNull()) {
            Paint paint;
            paint.filterQuality = FilterQuality::medium;
            _canvas.save();
            _canvas.clipPath(outline);
            _canvas.drawImageRect(image, QRectF(image.rect()), box, paint);
            _canvas.restore();
        }
        paintTileRimLight(_canvas, box, outline, _finish);
    }

    void decoyTile(const QRectF& box, const HomeScreenApp& app) {
        const QRectF artwork = appIconArtworkBox(_p.scene, box);
        if (!app.image) {
            _tiles.paint(_canvas, artwork, app, _finish, _p.shapeKey(), _iconPath);
        } else if (!app.imageSource) {
            _tiles.paintShadow(_canvas, artwork, _p.shapeKey(), _iconPath);
            imageTile(artwork, *app.image);
        } else {
            // One app of an atlas picture: its cell fills the whole box.
            Paint paint;
            paint.filterQuality = FilterQuality::high;
            _canvas.save();
            if (_p.scene.kind == AppIconDeviceKind::iphone) _canvas.clipPath(_iconPath(box));
            _canvas.drawImageRect(*app.image, *app.imageSource, box, paint);
            _canvas.restore();
        }
    }

    void grid() {
        const std::vector<QRectF> boxes = appIconGridBoxes(_p.scene, _rect);
        const std::vector<HomeScreenApp>* list = _p.apps ? &_p.apps->gridApps : nullptr;
        size_t cursor = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const QRectF& box = boxes[i];
            if (static_cast<int>(i) == _p.scene.slotColumn) {
                if (!_p.omitGridIcon) userTile(appIconArtworkBox(_p.scene, box));
                drawLabel(_canvas, _p.appName, box, _s);
                continue;
            }
            const HomeScreenApp* app = next(list, cursor);
            if (!app || app->blank) continue;
            decoyTile(box, *app);
            drawLabel(_canvas, app->name, box, _s);
        }
    }

    void pageDots() {
        if (appIconSceneIsFold(_p.scene)) {
            const AppIconDockLayout dock = appIconDockLayout(_p.scene, _rect);
            const double y = _rect.bottom() - 0.45 * _s;
            for (int i = 0; i < 2; ++i) {
                const double x = (_rect.left() + dock.plate.left()) / 2 + 0.29 * _s * (i - 0.5);
                _canvas.drawCircle(QPointF(x, y), 0.065 * _s, Paint::fill(i == 0 ? 0xE6FFFFFFu : 0x66FFFFFFu));
            }
            return;
        }
        const double d = 0.006 * W();
        double y = _rect.bottom() - 0.145 * H();
        if (_p.scene.kind == AppIconDeviceKind::iphone) {
            y = appIconDockLayout(_p.scene, _rect).plate.top() - 0.065 * appIconPhoneUnit(_p.scene, _rect);
        }
        const double cx = _rect.left() + W() / 2;
        for (int i = -1; i <= 1; ++i) {
            _canvas.drawCircle(QPointF(cx + 4 * d * i, y), d, Paint::fill(i == -1 ? 0xE6FFFFFFu : 0x66FFFFFFu));
        }
    }

    void dock() {
        const AppIconDockLayout dock = appIconDockLayout(_p.scene, _rect);
        QPainterPath plate;
        addRoundedRect(plate, dock.plate, appIconDockPlateRadius(_p.scene, dock.plate));
        _canvas.drawPath(plate, Paint::fill(0x33FFFFFFu));
        // The rim's width follows the plate's shorter side: measured by a long bar dock's width
        // it would become a broad band inside the plate.
        const double side = std::min(dock.plate.width(), dock.plate.height());
        const QRectF rimBox(dock.plate.center().x() - side / 2, dock.plate.top(), side, dock.plate.height());
        paintTileRimLight(_canvas, rimBox, plate, _finish);
        const std::vector<HomeScreenApp>* list = _p.apps ? &_p.apps->dockApps : nullptr;
        size_t cursor = 0;
        for (size_t i = 0; i < dock.slotBoxes.size(); ++i) {
            const QRectF& box = dock.slotBoxes[i];
            if (static_cast<int>(i) == _p.scene.dockSlot) {
                if (!_p.omitDockIcon) userTile(appIconArtworkBox(_p.scene, box));
                continue;
            }
            const HomeScreenApp* app = next(list, cursor);
            if (!app || app->blank) continue;
            decoyTile(box, *app);
        }
    }

    const AppIconHomeScreenPainter& _p;
    Canvas& _canvas;
    QRectF _rect;
    double _s;
    HomeScreenIconPath _iconPath;
    PlateFinish _finish;
    HomeScreenTileCache& _tiles;
};

}  // namespace

size_t AppIconHomeScreenPainter::shapeKey() const {
    return hashCombine(std::hash<int>{}(static_cast<int>(scene.kind)),
                       std::hash<int>{}(static_cast<int>(AppIconMaskKind::squircle)));
}

void AppIconHomeScreenPainter::paint(Canvas& canvas, QSizeF size) const {
    if (!(size.width() > 0 && size.height() > 0)) return;
    HomeScreenPass(*this, canvas, size).run();
}

bool AppIconHomeScreenPainter::shouldRepaint(const AppIconHomeScreenPainter& old) const {
    const bool same = icon.cacheKey() == old.icon.cacheKey() && scene == old.scene && backdrop == old.backdrop &&
                      appName == old.appName && apps == old.apps && omitGridIcon == old.omitGridIcon &&
                      omitDockIcon == old.omitDockIcon && layer == old.layer;
    return !same;
}

}  // namespace vd
