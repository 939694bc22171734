#include "ui/widgets/tessaryn_menu.h"

#include "widgets_fixture.h"

namespace vd {
namespace {

class MenuTest : public test::WidgetsTest {
  protected:
    std::vector<TessarynMenuEntry> entries(std::vector<std::string>* picked) {
        TessarynMenuItem easing{"Easing"};
        easing.icon = 0xE3AE;
        easing.submenu = {TessarynMenuItem{"Linear", {}, {}, {}, true, true, [picked] { picked->push_back("linear"); }},
                          TessarynMenuItem{"Ease in", {}, {}, {}, false, true, [picked] { picked->push_back("in"); }}};
        TessarynMenuItem copy{"Copy"};
        copy.shortcut = "Ctrl+C";
        copy.onSelected = [picked] { picked->push_back("copy"); };
        TessarynMenuItem paste{"Paste"};
        paste.enabled = false;
        paste.detail = "Nothing copied";
        return {TessarynMenuHeader{"Keyframe"}, easing, TessarynMenuDivider{}, copy, paste};
    }
    // The panel's rectangle (without its shadow margin) in the window.
    static QRect panelOf(const TessarynMenuLevel* level) { return level->geometry(); }
};

TEST_F(MenuTest, AMenuUnderAButtonNearTheBottomOpensAboveIt) {
    auto* button = new QWidget(window.get());
    button->setGeometry(100, 560, 80, 28);
    button->show();
    std::vector<std::string> picked;
    TessarynMenuController* menu =
        showTessarynMenuAt(button, *container, entries(&picked), TessarynMenuAnchor::bottomStart);
    ASSERT_EQ(menu->levels().size(), 1u);
    const QRect panel = panelOf(menu->levels()[0]);
    EXPECT_EQ(panel.bottom() + 1, 560 - 4);
    EXPECT_EQ(panel.left(), 100);
    EXPECT_GE(panel.width(), 200);
    QTest::keyClick(menu->levels()[0], Qt::Key_Escape);
    EXPECT_TRUE(menu->isDismissed()) << "Escape at depth 0 closes everything";
}

TEST_F(MenuTest, SubmenusOpenBesideTheirRowAndKeysWalkTheItems) {
    std::vector<std::string> picked;
    QPointer<TessarynMenuController> menu = showTessarynMenu(window.get(), *container, entries(&picked), {700, 100});
    TessarynMenuLevel* root = menu->levels()[0];
    root->tapRow(1);  // a tap opens the submenu at once
    ASSERT_EQ(menu->levels().size(), 2u);
    const QRect rootPanel = panelOf(root);
    const QRect sub = panelOf(menu->levels()[1]);
    // The root is 200+ wide at x 700 in an 800 px window: the submenu goes to the left, 2 px away.
    EXPECT_EQ(sub.right() + 1, int(root->rowRect(1).translated(root->pos()).left()) - 2);
    EXPECT_EQ(sub.top(), int(root->rowRect(1).translated(root->pos()).top()) - 6);
    (void)rootPanel;

    QTest::keyClick(menu->levels()[1], Qt::Key_Escape);
    EXPECT_EQ(menu->levels().size(), 1u) << "Escape in a submenu closes only it";

    EXPECT_EQ(root->focused(), 1u) << "the row of the open submenu stays focused";
    root->moveFocus(1);
    EXPECT_EQ(root->focused(), 3u) << "the divider is skipped";
    root->moveFocus(1);
    EXPECT_EQ(root->focused(), 1u) << "the disabled item and the header are skipped and the focus wraps";
    root->moveFocus(-1);
    EXPECT_EQ(root->focused(), 3u);
    QTest::keyClick(root, Qt::Key_Return);
    EXPECT_EQ(picked, std::vector<std::string>{"copy"});
    EXPECT_TRUE(!menu || menu->isDismissed());
}

TEST_F(MenuTest, APressOutsideClosesTheMenuAndStillArrives) {
    auto* beneath = new QWidget(window.get());
    beneath->setGeometry(0, 400, 300, 100);
    beneath->show();
    std::vector<std::string> picked;
    QPointer<TessarynMenuController> menu = showTessarynMenu(window.get(), *container, entries(&picked), {10, 10});
    bool closed = false;
    QObject::connect(menu, &TessarynMenuController::closed, [&] { closed = true; });
    QTest::mouseClick(beneath, Qt::LeftButton);
    EXPECT_TRUE(closed);
}

TEST_F(MenuTest, ScreenshotOfAMenuWithASubmenu) {
    window->resize(620, 360);
    auto* page = new test::PatternBackdrop(window.get());
    page->setGeometry(window->rect());
    page->show();
    std::vector<std::string> picked;
    TessarynMenuController* menu = showTessarynMenu(window.get(), *container, entries(&picked), {40, 40});
    menu->levels()[0]->tapRow(1);
    menu->levels()[1]->hoverRow(0);
    QTest::qWait(30);
    snapshot(*window, "menu_dark");
    menu->dismissAll();
}

}  // namespace
}  // namespace vd

#include "ui/widgets/tessaryn_menu_button.h"

namespace vd {
namespace {

class MenuButtonTest : public test::WidgetsTest {};

TEST_F(MenuButtonTest, EachTapOpensAFreshMenuEndAlignedUnderTheButton) {
    int builds = 0;
    auto* face = new QWidget;
    face->setFixedSize(90, 30);
    auto* button = new TessarynMenuButton(
        *container, face,
        [&] {
            ++builds;
            return std::vector<TessarynMenuEntry>{TessarynMenuItem{"Preset " + QString::number(builds)}};
        },
        TessarynMenuAnchor::bottomEnd, QString("Presets"), window.get());
    button->move(600, 40);
    button->show();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(builds, 1);
    QTest::mouseClick(button, Qt::LeftButton);  // the press closes the open menu, the release opens anew
    EXPECT_EQ(builds, 2);
    const auto levels = window->findChildren<TessarynMenuLevel*>();
    int shown = 0;
    for (TessarynMenuLevel* level : levels)
        if (level->isVisible()) {
            ++shown;
            const QRect panel = level->geometry();
            EXPECT_EQ(panel.right() + 1, 690);
            EXPECT_EQ(panel.top(), 40 + 30 + 4);
        }
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace vd
