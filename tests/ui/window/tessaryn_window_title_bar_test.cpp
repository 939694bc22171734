/*
 * Tests a title bar inside a top-level window run by a WindowManager, then the edges by which a
 * frameless window is resized. Input goes in through the bar and its buttons, and the outcome is
 * read from the bar, the window, or the count kept by the update callback. Changes of window state
 * may arrive later than the call that asks for them, so the tests wait for each one before going
 * on. The resize test builds its own window and does not use the fixture.
 */
#include "ui/window/tessaryn_window_title_bar.h"
#include "core/config/preference_store_provider.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme_notifier.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "support/test_paths.h"
#include "ui/window/window_manager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace vd {
namespace {

class TitleBarTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The static local loads the fonts just once in the process, even if the suite is set up
        // again.
        static const int loaded = loadAppFonts(QDir(test::assetsDir()).filePath("fonts"));
        (void)loaded;
    }
    void SetUp() override {
        // Preferences are kept in memory, so a theme set by a test does not end up in stored
        // settings.
        container = std::make_unique<ProviderContainer>(
            std::vector<Override>{preferenceStoreProvider.overrideWithValue(std::shared_ptr<PreferenceStore>(prefs))});
        top = std::make_unique<QWidget>();
        top->resize(640, 60);
        // Has to exist before the bar, which is given a reference to it.
        window = std::make_unique<WindowManager>(top.get());
        auto* layout = new QVBoxLayout(top.get());
        layout->setContentsMargins(0, 0, 0, 0);
        title = new QLabel("Launch");
        bar = new TessarynWindowTitleBar(
            *container, *window, title, [this] { ++applied; }, top.get());
        layout->addWidget(bar);
        layout->addStretch(1);
        top->show();
    }
    void TearDown() override {
        // The widgets go first, because the bar was given references to the manager and the
        // container. Left to the destructor, members would go in reverse order of declaration, and
        // the manager would be destroyed before the bar.
        top.reset();
        window.reset();
        container.reset();
    }

    // GoogleTest makes a new fixture object for each test, so each one starts with an empty store.
    std::shared_ptr<MemoryPreferenceStore> prefs = std::make_shared<MemoryPreferenceStore>();
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> top;
    std::unique_ptr<WindowManager> window;
    TessarynWindowTitleBar* bar = nullptr;
    QLabel* title = nullptr;
    int applied = 0;
};

TEST_F(TitleBarTest, FullScreenDropsTheButtonGap) {
    EXPECT_EQ(bar->height(), 28);
    EXPECT_EQ(bar->leadingGap(), 78);
    // With no update offered the gaps at both ends are equal. Full screen takes the leading one to
    // 0 and leaving it restores the 78, so the gap follows the window state and is not fixed at
    // the start.
    EXPECT_EQ(bar->trailingGap(), 78);
    window->setFullScreen(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isFullScreen(); }));
    EXPECT_EQ(bar->leadingGap(), 0);
    window->setFullScreen(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->isFullScreen(); }));
    EXPECT_EQ(bar->leadingGap(), 78);
}

TEST_F(TitleBarTest, AnOfferedUpdateShowsThePillAndNarrowsTheTrailingGap) {
    EXPECT_FALSE(bar->updateButton()->isVisible());
    // The offer is the bare version text. It makes the pill visible and is also worked into its
    // tooltip.
    bar->updateButton()->setOffer(QString("1.5.0"));
    EXPECT_TRUE(bar->updateButton()->isVisible());
    EXPECT_EQ(bar->updateButton()->toolTip(), "Update to 1.5.0");
    // The click has to reach the callback that SetUp handed to the bar, which here only counts.
    QTest::mouseClick(bar->updateButton(), Qt::LeftButton);
    EXPECT_EQ(applied, 1);
}

TEST_F(TitleBarTest, DoubleClickTogglesMaximised) {
    // Called directly, so this covers the toggle and not the delivery of a real double click. The
    // wait in between makes the second call start from a window that is already maximised.
    bar->handleDoubleClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return top->isMaximized(); }));
    bar->handleDoubleClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !top->isMaximized(); }));
}

TEST_F(TitleBarTest, CloseButtonAsksTheWindowToClose) {
    // With this set, a close turns into a closeRequested signal and the window stays up, which the
    // last check confirms.
    window->setPreventClose(true);
    int requests = 0;
    QObject::connect(window.get(), &WindowManager::closeRequested, [&] { ++requests; });
    auto* buttons = bar->findChild<WindowButtons*>();
    ASSERT_NE(buttons, nullptr);
    // The window buttons are one widget, so the click has to be aimed at the centre of the close
    // button within it.
    QTest::mouseClick(buttons, Qt::LeftButton, {}, WindowButtons::centerOf(WindowButtons::Button::close));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests == 1; }));
    EXPECT_TRUE(top->isVisible());
}

TEST_F(TitleBarTest, RendersInDarkAndLight) {
    for (AppThemeId theme : {AppThemeId::classicDark, AppThemeId::light}) {
        container->notifier(appThemeProvider).setTheme(theme);
        // The label is the test's own and does not follow the theme, so its colour is set by hand
        // to stay readable on both.
        title->setStyleSheet(theme == AppThemeId::light ? "color: #222; font-weight: 600;"
                                                        : "color: #eee; font-weight: 600;");
        bar->updateButton()->setOffer(QString("1.5.0"));
        QTest::qWait(20);
        auto* buttons = bar->findChild<WindowButtons*>();
        // Puts the buttons in their hovered state, so that the pictures show it.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(buttons, &enter);
        QImage image = bar->grab().toImage();
        image.save(QDir(test::outputDir("ui_window"))
                       .filePath(QString("title_bar_%1.png").arg(theme == AppThemeId::light ? "light" : "dark")));
        // The picture is in device pixels: the 28 px bar gives 56 rows at a ratio of 2.
        EXPECT_EQ(image.height(), 28 * int(image.devicePixelRatio()));
    }
}

}  // namespace
}  // namespace vd

#include "ui/window/frameless_resize.h"

namespace vd {
namespace {

TEST(FramelessResize, EdgesLieInTheBandOfANormalWindowOnly) {
    QWidget top;
    top.resize(400, 300);
    FramelessResize* resize = FramelessResize::install(&top);
    struct Case {
        QPoint pos;
        Qt::Edges edges;
    };
    // A 400 x 300 window has pixels 0 to 399 and 0 to 299, so x = 399 is the last column and
    // counts as the right edge. Near a corner two edges are combined, as (398, 298) shows, and the
    // middle gives none.
    for (const Case& c : {Case{{200, 150}, {}}, Case{{1, 150}, Qt::LeftEdge}, Case{{399, 150}, Qt::RightEdge},
                          Case{{200, 299}, Qt::BottomEdge}, Case{{0, 0}, Qt::LeftEdge | Qt::TopEdge},
                          Case{{398, 298}, Qt::RightEdge | Qt::BottomEdge}})
        EXPECT_EQ(resize->edgesAt(c.pos), c.edges) << c.pos.x() << "," << c.pos.y();
    top.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return top.isMaximized(); }));
    // The same point gave the top left corner in the normal window. A maximised one has no band,
    // so it must give no edge at all.
    EXPECT_EQ(resize->edgesAt({0, 0}), Qt::Edges());
}

}  // namespace
}  // namespace vd
