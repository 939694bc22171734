// What the home-screen painter leaves out and where: layers, cut-outs, the grid with its
// omitted icon, blank and missing decoys, labels too small to read, and repaint decisions.
#include "services/studio_paint/appicon_home_screen_painter.h"
#include "core/constants/appicon_device_scenes.h"
#include "core/constants/screen_cutout.h"
#include "core/constants/showcase_decoy_apps.h"
#include "services/showcase/home_screen/appicon_home_screen_slots.h"

#include <gtest/gtest.h>
#include <QColor>

namespace vd {
namespace {

constexpr int kW = 400, kH = 867;

std::shared_ptr<const HomeScreenAppSet> gridOf(std::vector<HomeScreenApp> grid) {
    return std::make_shared<const HomeScreenAppSet>(showcaseDecoyAppSet().copyWith(std::move(grid)));
}

AppIconHomeScreenPainter basePainter(const AppIconDeviceScene& scene = iphoneScene().copyWith(4)) {
    static const QImage icon = [] {
        QImage image(64, 64, QImage::Format_RGBA8888_Premultiplied);
        image.fill(QColor(0, 200, 0));
        return image;
    }();
    AppIconHomeScreenPainter painter;
    painter.scene = scene;
    painter.icon = icon;
    painter.appName = "Lumen";
    painter.apps = gridOf(showcaseDecoyAppSet().gridApps);
    painter.backdrop = ResolvedAppIconBackdrop{AppIconBackdropKind::theme, SolidFill{}, std::nullopt, 0xFF2040A0u};
    return painter;
}

QImage render(const AppIconHomeScreenPainter& painter, int width = kW, int height = kH) {
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    Canvas canvas(image);
    painter.paint(canvas, QSizeF(width, height));
    return image;
}

// Whether a pixel of area is more opaque than `faint`.
bool hasInk(const QImage& image, const QRectF& area, int faint = 0) {
    const QRect r = area.toAlignedRect().intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qAlpha(image.pixel(x, y)) > faint) return true;
    return false;
}

QRectF screen() {
    return QRectF(0, 0, kW, kH);
}

QPoint islandCentre() {
    return screenCutoutPath(ScreenCutout::island, screen()).boundingRect().center().toPoint();
}

TEST(AppIconHomeScreenPainter, LayersAndCutouts) {
    AppIconHomeScreenPainter painter = basePainter();
    EXPECT_FALSE(hasInk(render(painter, 0, kH), QRectF(0, 0, 1, 1)));

    painter.layer = AppIconHomeScreenLayer::wallpaper;
    const QImage wallpaper = render(painter);
    EXPECT_NE(wallpaper.pixelColor(islandCentre()), QColor(Qt::black));  // no cut-out
    const QRectF firstBox = appIconGridBoxes(painter.scene, screen()).at(1);
    const QPoint boxCentre = firstBox.center().toPoint();
    EXPECT_EQ(wallpaper.pixel(boxCentre), wallpaper.pixel(2, boxCentre.y()));  // no icons

    painter.layer = AppIconHomeScreenLayer::content;
    const QImage content = render(painter);
    EXPECT_EQ(content.pixelColor(islandCentre()), QColor(Qt::black));
    EXPECT_FALSE(hasInk(content, QRectF(kW / 2 - 20, kH / 2 - 20, 40, 40)));  // transparent wallpaper
    EXPECT_TRUE(hasInk(content, firstBox));

    // The open foldable and the laptop have no cut-out.
    for (const AppIconDeviceScene& scene : {duoInnerScene(), macScene().copyWith(22, 19)}) {
        AppIconHomeScreenPainter other = basePainter(scene);
        other.layer = AppIconHomeScreenLayer::content;
        const QImage image = render(other, 1000, 700);
        for (ScreenCutout cutout : {ScreenCutout::island, ScreenCutout::punchHole, ScreenCutout::duoCover}) {
            const QPoint at = screenCutoutPath(cutout, QRectF(0, 0, 1000, 700)).boundingRect().center().toPoint();
            EXPECT_NE(image.pixelColor(at), QColor(Qt::black)) << screenCutoutText(cutout);
        }
    }
}

TEST(AppIconHomeScreenPainter, GridHonoursOmittedIconBlankAndMissingDecoys) {
    AppIconHomeScreenPainter painter = basePainter();
    painter.layer = AppIconHomeScreenLayer::content;
    const std::vector<QRectF> boxes = appIconGridBoxes(painter.scene, screen());
    ASSERT_EQ(boxes.size(), 8u);
    const double s = painter.scene.tileFraction * kW;
    auto labelArea = [&](const QRectF& box) { return QRectF(box.left(), box.bottom() + 0.14 * s, s, 0.3 * s); };

    painter.omitGridIcon = true;
    QImage image = render(painter);
    EXPECT_FALSE(hasInk(image, boxes[0].adjusted(4, 4, -4, -4)));
    EXPECT_TRUE(hasInk(image, labelArea(boxes[0])));  // the name stays
    EXPECT_EQ(image.pixelColor(boxes[1].center().toPoint()).alpha(), 255);

    // A blank decoy is consumed and leaves its box empty; when the list runs out the rest stay empty.
    const auto& decoys = showcaseDecoyAppSet().gridApps;
    painter.apps = gridOf({blankHomeScreenApp(), decoys[1], decoys[2]});
    image = render(painter);
    EXPECT_FALSE(hasInk(image, boxes[1]));
    EXPECT_TRUE(hasInk(image, boxes[2]));
    EXPECT_TRUE(hasInk(image, boxes[3]));
    for (size_t i = 4; i < boxes.size(); ++i) EXPECT_FALSE(hasInk(image, boxes[i].adjusted(0, 0, 0, s))) << i;

    // A negative grid column draws no grid at all, decoys and labels included.
    painter.scene = painter.scene.copyWith(std::nullopt, std::nullopt, -1);
    image = render(painter);
    for (const QRectF& box : boxes) EXPECT_FALSE(hasInk(image, box.adjusted(0, 0, 0, 0.5 * s)));
}

TEST(AppIconHomeScreenPainter, UserIconShowsInGridAndDockUnlessOmitted) {
    AppIconHomeScreenPainter painter = basePainter();
    const auto places = appIconHomeScreenSlots(painter.scene, screen());
    ASSERT_TRUE(places.grid && places.dock);
    const QColor green(0, 200, 0);
    QImage image = render(painter);
    EXPECT_EQ(image.pixelColor(places.grid->center().toPoint()), green);
    EXPECT_EQ(image.pixelColor(places.dock->center().toPoint()), green);
    painter.omitDockIcon = true;
    image = render(painter);
    EXPECT_NE(image.pixelColor(places.dock->center().toPoint()), green);
    EXPECT_EQ(image.pixelColor(places.grid->center().toPoint()), green);
}

TEST(AppIconHomeScreenPainter, PictureDecoysShowTheirPictureOrAtlasCell) {
    QImage atlas(200, 100, QImage::Format_RGBA8888_Premultiplied);
    atlas.fill(QColor(255, 0, 0));
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x) atlas.setPixelColor(x, y, QColor(0, 0, 255));
    const HomeScreenApp cell = showcaseDecoyAppSet().gridApps[0].copyWith(std::nullopt, std::nullopt, std::nullopt,
                                                                          atlas, QRectF(100, 0, 100, 100));
    const HomeScreenApp whole =
        cell.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, true);
    for (const AppIconDeviceScene& scene : {iphoneScene().copyWith(4), androidScene()}) {
        const bool phone = scene.kind == AppIconDeviceKind::iphone;
        AppIconHomeScreenPainter painter = basePainter(scene);
        painter.layer = AppIconHomeScreenLayer::content;
        painter.apps = gridOf({cell, whole});
        const QImage image = render(painter);
        const std::vector<QRectF> boxes = appIconGridBoxes(scene, screen());
        // The atlas cell fills its whole box, its corner cut away only on the phone.
        EXPECT_EQ(image.pixelColor(boxes[1].center().toPoint()), QColor(0, 0, 255));
        EXPECT_EQ(image.pixelColor(boxes[1].topLeft().toPoint() + QPoint(1, 1)).alpha() == 255, !phone);
        // A picture without a cell shows whole, not the plate and art.
        const QColor middle = image.pixelColor(boxes[2].center().toPoint() + QPoint(-10, 0));
        EXPECT_EQ(middle, QColor(255, 0, 0));
    }
}

TEST(AppIconHomeScreenPainter, LongLabelsAreCutToOneLine) {
    AppIconHomeScreenPainter painter = basePainter();
    painter.appName = "Extraordinarily Long Application Name";
    const QRectF box = appIconGridBoxes(painter.scene, screen()).at(0);
    const double s = painter.scene.tileFraction * kW;
    // One line under the box: nothing wraps onto a second line (where the first line's shadow may
    // still leave its faintest tail).
    painter.layer = AppIconHomeScreenLayer::content;
    painter.omitGridIcon = true;
    const QImage content = render(painter);
    EXPECT_TRUE(hasInk(content, QRectF(box.left(), box.bottom() + 0.14 * s, s, 0.3 * s)));
    EXPECT_FALSE(hasInk(content, QRectF(box.center().x() - 0.75 * s, box.bottom() + 0.42 * s, 1.5 * s, 0.12 * s), 8));
}

TEST(AppIconHomeScreenPainter, TextUnderFourPixelsIsNotDrawn) {
    AppIconHomeScreenPainter painter = basePainter();
    painter.layer = AppIconHomeScreenLayer::content;
    painter.omitGridIcon = true;
    const int w = 60, h = 130;  // labels 1.9 and the clock 2.1 pixels
    const QImage image = render(painter, w, h);
    const QRectF rect(0, 0, w, h);
    const QRectF box = appIconGridBoxes(painter.scene, rect).at(0);
    EXPECT_FALSE(hasInk(image, QRectF(box.left() - 2, box.bottom(), box.width() + 4, 0.4 * box.width())));
    EXPECT_FALSE(hasInk(image, QRectF(0, 0, 0.3 * w, 0.06 * h)));  // the clock's corner
}

TEST(AppIconHomeScreenPainter, ShouldRepaintOnlyWhenSomethingShownChanges) {
    const AppIconHomeScreenPainter base = basePainter();
    EXPECT_FALSE(base.shouldRepaint(base));
    std::vector<std::pair<const char*, AppIconHomeScreenPainter>> changed;
    auto add = [&](const char* what, auto edit) {
        AppIconHomeScreenPainter p = base;
        edit(p);
        changed.emplace_back(what, p);
    };
    add("icon object", [](auto& p) { p.icon = p.icon.copy(); });
    add("scene", [](auto& p) { p.scene = p.scene.copyWith(std::nullopt, 3); });
    add("backdrop", [](auto& p) { p.backdrop.themeColor = 0xFF000000u; });
    add("name", [](auto& p) { p.appName = "Other"; });
    add("app set object", [](auto& p) { p.apps = std::make_shared<const HomeScreenAppSet>(*p.apps); });
    add("grid flag", [](auto& p) { p.omitGridIcon = true; });
    add("dock flag", [](auto& p) { p.omitDockIcon = true; });
    add("layer", [](auto& p) { p.layer = AppIconHomeScreenLayer::content; });
    for (const auto& [what, painter] : changed) EXPECT_TRUE(painter.shouldRepaint(base)) << what;
}

}  // namespace
}  // namespace vd
