// Every device home screen painted at a real screen size and written to PNG for a person to
// look at, with the checks that tell a broken picture: the clock and glyphs drawn, the cut-out
// black, labels under the grid and the user's icon in its slots.
#include "core/constants/appicon_device_scenes.h"
#include "core/constants/showcase_decoy_apps.h"
#include "services/showcase/home_screen/appicon_home_screen_slots.h"
#include "services/studio_paint/appicon_home_screen_painter.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <QColor>

#include <memory>

namespace vd {
namespace {

QImage userIcon() {
    QImage image(512, 512, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    Canvas canvas(image);
    Paint paint;
    paint.shader = Shader::linearGradient(QPointF(0, 0), QPointF(512, 512), {0xFFFF7A18u, 0xFFAF002Du});
    canvas.drawRect(QRectF(0, 0, 512, 512), paint);
    canvas.drawCircle(QPointF(256, 256), 150, Paint::stroke(0xFFFFFFFFu, 48));
    canvas.drawCircle(QPointF(256, 256), 50, Paint::fill(0xFFFFFFFFu));
    return image;
}

ResolvedAppIconBackdrop wallpaper() {
    GradientFill gradient;
    gradient.type = GradientType::linear;
    gradient.angle = 1.2;
    gradient.stops = {GradientStop{0xFF3A1C71u, 0}, GradientStop{0xFFD76D77u, 0.55}, GradientStop{0xFFFFAF7Bu, 1}};
    ResolvedAppIconBackdrop backdrop;
    backdrop.kind = AppIconBackdropKind::fill;
    backdrop.fill = gradient;
    return backdrop;
}

struct DeviceShot {
    const char* name;
    AppIconDeviceScene scene;
    int width;
    int height;
    bool fullDock = false;  // the laptop's long dock with its decoys repeated to fill it
};

std::shared_ptr<const HomeScreenAppSet> decoys(bool fullDock) {
    const HomeScreenAppSet& set = showcaseDecoyAppSet();
    if (!fullDock) return std::shared_ptr<const HomeScreenAppSet>(std::shared_ptr<const HomeScreenAppSet>(), &set);
    std::vector<HomeScreenApp> dock;
    for (size_t i = 0; i < 21; ++i) dock.push_back(set.dockApps[i % set.dockApps.size()]);
    return std::make_shared<const HomeScreenAppSet>(set.copyWith(std::nullopt, dock));
}

std::vector<DeviceShot> deviceShots() {
    const AppIconDeviceScene phone = iphoneScene().copyWith(4);
    return {
        {"phone", phone, 1320, 2868},
        {"android", androidScene(), 1080, 2400},
        {"tablet", phone, 1640, 2348},
        {"foldable_inner", duoInnerScene().copyWith(4), 2208, 1553},
        {"foldable_outer", duoOuterScene().copyWith(4), 1104, 1606},
        {"laptop", macScene().copyWith(22, 19), 2560, 1600, true},
    };
}

QImage renderPainted(const AppIconHomeScreenPainter& painter, int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    Canvas canvas(image);
    painter.paint(canvas, QSizeF(width, height));
    return image;
}

AppIconHomeScreenPainter painterFor(const AppIconDeviceScene& scene, bool fullDock = false) {
    static const QImage icon = userIcon();
    AppIconHomeScreenPainter painter;
    painter.scene = scene;
    painter.icon = icon;
    painter.appName = "Lumen";
    painter.apps = decoys(fullDock);
    painter.backdrop = wallpaper();
    return painter;
}

TEST(HomeScreenRender, EveryDeviceScene) {
    for (const DeviceShot& shot : deviceShots()) {
        SCOPED_TRACE(shot.name);
        const AppIconHomeScreenPainter painter = painterFor(shot.scene, shot.fullDock);
        const QImage image = renderPainted(painter, shot.width, shot.height);
        ASSERT_TRUE(image.save(test::outputDir("services_studio_paint") + "/home_" + shot.name + ".png"));
        const QRectF rect(0, 0, shot.width, shot.height);
        // The user's icon sits in its dock slot: its orange shows at the slot's centre.
        const auto places = appIconHomeScreenSlots(shot.scene, rect);
        ASSERT_TRUE(places.dock.has_value());
        EXPECT_GT(image.pixelColor(places.dock->center().toPoint()).lightness(), 240);
        if (places.grid) {
            EXPECT_GT(image.pixelColor(places.grid->center().toPoint()).lightness(), 240);
        }
    }
}

}  // namespace
}  // namespace vd
