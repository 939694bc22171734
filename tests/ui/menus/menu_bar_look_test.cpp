// A menu's corners on a desktop without a compositor, as the tests' display is: no mask cuts them,
// and the panel fills its window to the corner pixel with its whole border.
#include "core/theme/app_theme_option.h"
#include "core/theme/tessaryn_palette.h"
#include "ui/menus/desktop_compositor.h"
#include "ui/menus/menu_bar_look.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <cstdlib>

namespace vd {
namespace {

TEST(MenuBarLook, WithoutACompositorMenusAreSquareWithTheirWholeBorder) {
    if (desktopCompositorRuns()) GTEST_SKIP() << "a compositor runs on this display";
    QMenuBar bar;
    bar.setStyleSheet(menuBarStyleSheet(appThemeOption(AppThemeId::dark).palette));
    auto* menu = new QMenu(QStringLiteral("File"), &bar);
    shapeMenuWindow(*menu);
    menu->addAction(QStringLiteral("New"));
    menu->addAction(QStringLiteral("Open…"));
    menu->popup(QPoint(40, 40));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_FALSE(menu->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(menu->mask().isEmpty());
    const QImage shown = menu->grab().toImage();
    const QColor edge = shown.pixelColor(shown.width() / 2, 0);
    // Where the border's two strokes meet they are laid twice: a shade off, never the window behind.
    const auto nearEdge = [&](const QColor& c) {
        return std::abs(c.red() - edge.red()) <= 12 && std::abs(c.green() - edge.green()) <= 12 &&
               std::abs(c.blue() - edge.blue()) <= 12;
    };
    for (const QPoint corner : {QPoint(0, 0), QPoint(shown.width() - 1, 0), QPoint(0, shown.height() - 1),
                                QPoint(shown.width() - 1, shown.height() - 1)})
        EXPECT_TRUE(nearEdge(shown.pixelColor(corner))) << corner.x() << "," << corner.y();
    menu->hide();
}

}  // namespace
}  // namespace vd
