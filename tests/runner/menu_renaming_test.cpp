// Menus titled with the codebase's name take the application's name.
#include "runner/menu_renaming.h"
#include "runner/app_delegate.h"

#include "framework/channels/binary_messenger.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace vd {
namespace {

// Builds a small menu bar that carries the name in a title, an action, a submenu and twice within
// one text, then renames it and compares the texts. The last test goes through the delegate's
// launch hook with a window that has no menu bar.
struct MenuFixture {
    // Stands first because members are initialised in order and the later ones are made from it;
    // app must likewise precede about and services.
    QMenuBar bar;
    QMenu* app = bar.addMenu(QStringLiteral("Tessaryn"));
    QAction* about = app->addAction(QStringLiteral("About Tessaryn"));
    QMenu* services = app->addMenu(QStringLiteral("Tessaryn Services"));
    QAction* help = services->addAction(QStringLiteral("Tessaryn Help for Tessaryn"));
    QAction* lower = services->addAction(QStringLiteral("tessaryn stays"));
    QMenu* file = bar.addMenu(QStringLiteral("File"));
};

TEST(MenuRenaming, ReplacesTheNameEverywhereCaseSensitively) {
    MenuFixture menus;
    renameMenusForThisApp(&menus.bar, QStringLiteral("Vireldeck"));
    EXPECT_EQ(menus.app->title(), QStringLiteral("Vireldeck"));
    EXPECT_EQ(menus.about->text(), QStringLiteral("About Vireldeck"));
    EXPECT_EQ(menus.services->title(), QStringLiteral("Vireldeck Services"));
    EXPECT_EQ(menus.help->text(), QStringLiteral("Vireldeck Help for Vireldeck"));
    EXPECT_EQ(menus.lower->text(), QStringLiteral("tessaryn stays"));
    EXPECT_EQ(menus.file->title(), QStringLiteral("File"));
}

TEST(MenuRenaming, LeavesMenusAloneForTheCodebasesOwnName) {
    MenuFixture menus;
    renameMenusForThisApp(&menus.bar, QStringLiteral("Tessaryn"));
    // An empty application name changes nothing; a plain replacement would turn "About Tessaryn"
    // into "About ".
    renameMenusForThisApp(&menus.bar, QString());
    EXPECT_EQ(menus.app->title(), QStringLiteral("Tessaryn"));
    EXPECT_EQ(menus.help->text(), QStringLiteral("Tessaryn Help for Tessaryn"));
}

TEST(MenuRenaming, WindowWithoutMenuBarGetsNone) {
    BinaryMessenger messenger;
    AppDelegate delegate(messenger);
    QMainWindow window;
    delegate.applicationWillFinishLaunching(window);
    // Asks menuWidget() because QMainWindow::menuBar() creates a bar when there is none, which
    // would spoil the check.
    EXPECT_EQ(window.menuWidget(), nullptr);
}

}  // namespace
}  // namespace vd
