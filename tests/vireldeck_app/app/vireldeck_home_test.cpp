#include "home_fixture.h"

#include "core/theme/app_theme_notifier.h"
#include "framework/channels/binary_messenger.h"
#include "framework/channels/channel_names.h"
#include "framework/channels/method_channel.h"
#include "framework/channels/method_result.h"
#include "services/channel_clients/file_open_service.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"
#include "support/keep_for_look.h"
#include "support/test_paths.h"
#include "ui/window/tessaryn_window_title_bar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vd::test {
namespace {

using Choice = VireldeckUnsavedChoice;

TEST_F(HomeTest, ClosingACleanProjectAsksNothingAndSettlesBeforeDestroying) {
    project.session = true;
    build();
    top->close();  // prevented: becomes the close flow
    ASSERT_TRUE(waitFor([&] { return destroyed == 1; }));
    EXPECT_EQ(project.asked, 0);
    EXPECT_EQ(flushed, 1);
    EXPECT_EQ(disposed, 1);
    EXPECT_TRUE(AppExitGate::exitApproved());
}

TEST_F(HomeTest, CancelKeepsTheWindowAndALaterCloseAsksAgain) {
    project.session = true;
    project.dirty = true;
    build();
    top->close();
    top->close();  // a second request while the first is handled runs no second prompt
    ASSERT_TRUE(waitFor([&] { return prompt() != nullptr; }));
    EXPECT_EQ(project.asked, 1);
    ASSERT_TRUE(answer(Choice::cancel));
    ASSERT_TRUE(waitFor([&] { return !home->closing(); }));
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(top->isVisible());
    EXPECT_FALSE(AppExitGate::exitApproved());

    top->close();
    ASSERT_TRUE(waitFor([&] { return project.asked == 2 && prompt() != nullptr; }));
    ASSERT_TRUE(answer(Choice::discard));
    ASSERT_TRUE(waitFor([&] { return destroyed == 1; }));
}

TEST_F(HomeTest, AFailedSaveKeepsTheWindowOpen) {
    project.session = true;
    project.dirty = true;
    project.saveSucceeds = false;
    build();
    top->close();
    ASSERT_TRUE(waitFor([&] { return prompt() != nullptr; }));
    ASSERT_TRUE(answer(Choice::save));
    ASSERT_TRUE(waitFor([&] { return !home->closing(); }));
    EXPECT_EQ(destroyed, 0);
}

TEST_F(HomeTest, ExitRequestGoesToTheWindowUntilTheCloseIsApproved) {
    project.session = true;
    project.dirty = true;
    build();
    int beforeExitRuns = 0;
    AppExitGate::beforeExit("frame-loop", [&] { ++beforeExitRuns; });
    AppExitGate::beforeExit("frame-loop", [&] { ++beforeExitRuns; });
    EXPECT_EQ(AppExitGate::handleExitRequest(), AppExitAnswer::cancel);
    ASSERT_TRUE(waitFor([&] { return prompt() != nullptr; }));
    EXPECT_EQ(beforeExitRuns, 0);
    ASSERT_TRUE(answer(Choice::discard));
    ASSERT_TRUE(waitFor([&] { return destroyed == 1; }));
    EXPECT_EQ(AppExitGate::handleExitRequest(), AppExitAnswer::exit);
    EXPECT_EQ(beforeExitRuns, 1);
}

TEST_F(HomeTest, TitleFollowsTheProject) {
    build();
    home->afterFirstFrame();
    ASSERT_TRUE(waitFor([&] { return project.newProjects == 1 && home->idle(); }));
    EXPECT_EQ(home->projectTitle()->title(), "Untitled");
    project.path = "/work/Launch.vireldeck";
    project.dirty = true;
    project.changed();
    EXPECT_EQ(top->windowTitle(), "Launch* - Vireldeck");
    EXPECT_EQ(home->projectTitle()->title(), "Launch");
    EXPECT_TRUE(home->projectTitle()->showsDirtyDot());
    project.dirty = false;
    project.changed();
    EXPECT_FALSE(home->projectTitle()->showsDirtyDot());
}

// The window's buttons are the top edge, the menus are under them, and the project's name shows
// once, in the editor: the title bar carries none.
TEST_F(HomeTest, TheTitleBarIsTheTopEdgeAndTheNameShowsOnce) {
    build();
    ASSERT_TRUE(waitFor([&] { return home->titleBar()->isVisible(); }));
    EXPECT_EQ(home->titleBar()->mapTo(top.get(), QPoint(0, 0)), QPoint(0, 0));
    EXPECT_GE(home->menuBar()->mapTo(top.get(), QPoint(0, 0)).y(), home->titleBar()->height());
    EXPECT_EQ(home->findChildren<VireldeckProjectTitle*>().size(), 1);
    EXPECT_FALSE(home->titleBar()->isAncestorOf(home->projectTitle()));
    test::keepForLook(top->grab().toImage(), QStringLiteral("home_title_bar"));
}

TEST_F(HomeTest, LaunchWithAnOpenDocumentMakesNoNewProject) {
    project.session = true;
    build();
    home->afterFirstFrame();
    QTest::qWait(50);
    EXPECT_EQ(project.newProjects, 0);
}

TEST_F(HomeTest, OpeningRecentsAndDrops) {
    project.session = true;
    project.path = "/p/Open.vireldeck";
    project.recentList = {"/p/Open.vireldeck", "/p/Gone.vireldeck", "/p/Here.vireldeck"};
    project.reachable = {"/p/Here.vireldeck"};
    build();
    home->refreshRecents();
    ASSERT_TRUE(waitFor([&] { return home->recents().size() == 3; }));

    home->openPath("/p/Open.vireldeck", VireldeckOpenSource::recent);  // already open: nothing
    home->openPath("/p/Gone.vireldeck", VireldeckOpenSource::recent);  // moved away: dropped
    ASSERT_TRUE(waitFor([&] { return home->idle() && home->recents().size() == 2; }));
    EXPECT_TRUE(project.opened.empty());
    EXPECT_EQ(project.path, "/p/Open.vireldeck");
    const auto notices = TessarynNoticeController::instance().notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, "That project is no longer where it was.");
    EXPECT_EQ(notices[0].kind, NoticeKind::warning);

    home->onDrop({"/p/photo.png", "/p/FIRST.VIRELDECK", "/p/second.vireldeck"});
    ASSERT_TRUE(waitFor([&] { return home->idle() && !project.opened.empty(); }));
    EXPECT_EQ(project.opened, std::vector<QString>{"/p/FIRST.VIRELDECK"});
}

TEST_F(HomeTest, FilesTheDesktopAsksForOpenAfterTheUnsavedQuestion) {
    BinaryMessenger hostSide;
    BinaryMessenger logicSide;
    BinaryMessenger::link(hostSide, logicSide);
    MethodChannel host(hostSide, channels::kFileOpen);
    host.setMethodCallHandler([](const MethodCall& call, const MethodResult& result) {
        if (call.method != "getInitialFiles") return result.notImplemented();
        result.success(EncodableList{EncodableValue("/p/Launch.vireldeck")});
    });
    std::unique_ptr<FileOpenService> service;
    hooks.startFileOpen = [&](std::function<void(const QString&)> open) {
        service = std::make_unique<FileOpenService>(
            logicSide, [open](const std::string& path) { open(QString::fromStdString(path)); });
        static_cast<void>(service->start());
    };
    build();
    home->afterFirstFrame();
    // The file the program was started with opens in place of the new, untouched project.
    ASSERT_TRUE(waitFor([&] { return home->idle() && project.opened.size() == 1; }));
    EXPECT_EQ(project.newProjects, 1);
    EXPECT_EQ(project.opened[0], "/p/Launch.vireldeck");
    EXPECT_EQ(project.asked, 0);

    // A file from a further start while there are unsaved edits: asked first, saved, then opened.
    project.dirty = true;
    host.invokeMethod("onOpenFile", EncodableValue("/p/Next.vireldeck"));
    ASSERT_TRUE(waitFor([&] { return prompt() != nullptr; }));
    EXPECT_EQ(project.opened.size(), 1u) << "nothing opens before the question is answered";
    ASSERT_TRUE(answer(Choice::save));
    ASSERT_TRUE(waitFor([&] { return home->idle() && project.opened.size() == 2; }));
    EXPECT_EQ(project.opened[1], "/p/Next.vireldeck");
    EXPECT_EQ(project.asked, 1);
    EXPECT_FALSE(project.dirty);
}

TEST_F(HomeTest, CancelWhileOpeningKeepsTheProject) {
    project.session = true;
    project.dirty = true;
    project.path = "/p/Open.vireldeck";
    build();
    home->openPath("/p/Other.vireldeck", VireldeckOpenSource::finder);
    ASSERT_TRUE(waitFor([&] { return prompt() != nullptr; }));
    ASSERT_TRUE(answer(Choice::cancel));
    ASSERT_TRUE(waitFor([&] { return home->idle(); }));
    EXPECT_TRUE(project.opened.empty());
    EXPECT_EQ(project.path, "/p/Open.vireldeck");
}

// The viewport registers its scene after the screen has been built, with no edit or export to
// rebuild the menus: the export items follow the registration itself.
TEST_F(HomeTest, TheExportItemsComeOnWhenTheLiveSceneRegisters) {
    struct Scene : ShowcaseLiveScene {
        ShowcaseSceneDriver* liveDriver() override { return nullptr; }
        void presentCurrent() override {}
        void holdShots(bool) override {}
    } scene;
    hooks.canExport = [] { return ShowcaseLiveSceneRegistry::instance().live() != nullptr; };
    hooks.startExport = [](bool) {};
    build();
    const auto exportItem = [this] {
        for (QAction* action : home->menuBar()->actions().at(1)->menu()->actions())
            if (action->text() == "Export Video…") return action->isEnabled();
        return false;
    };
    EXPECT_FALSE(exportItem());
    ShowcaseLiveSceneRegistry::instance().setLive(&scene);
    EXPECT_TRUE(waitFor(exportItem)) << "the scene is live";
    ShowcaseLiveSceneRegistry::instance().clearLive(&scene);
    EXPECT_TRUE(waitFor([&] { return !exportItem(); })) << "the scene has gone";
}

TEST_F(HomeTest, MenuCommandsDoNothingWhileADialogIsOpen) {
    project.session = true;
    build();
    QAction* newItem = nullptr;
    for (QAction* action : home->menuBar()->actions().at(1)->menu()->actions())
        if (action->text() == "New") newItem = action;
    ASSERT_NE(newItem, nullptr);
    project.dirty = true;
    project.changed();
    for (QAction* action : home->menuBar()->actions().at(1)->menu()->actions())
        if (action->text() == "New") newItem = action;
    showTessarynDialog(
        home, *container, "Modal", [](OverlayRoute&) { return new QWidget; }, {}, [](std::optional<QVariant>) {});
    newItem->trigger();
    QTest::qWait(50);
    EXPECT_EQ(project.asked, 0);
    EXPECT_EQ(project.newProjects, 0);
}

}  // namespace
}  // namespace vd::test

namespace vd::test {
namespace {

TEST_F(HomeTest, RendersTheScreenAndItsMenusInDarkAndLight) {
    project.session = true;
    project.path = "/p/Launch.vireldeck";
    project.dirty = true;
    project.recentList = {"/p/Launch.vireldeck", "/p/Spring Promo.vireldeck"};
    build();
    home->refreshRecents();
    ASSERT_TRUE(waitFor([&] { return home->recents().size() == 2; }));
    const QString dir = outputDir("vireldeck_app_app");
    for (AppThemeId theme : {AppThemeId::classicDark, AppThemeId::light}) {
        container->notifier(appThemeProvider).setTheme(theme);
        const QString suffix = theme == AppThemeId::light ? "light" : "dark";
        QTest::qWait(30);
        top->grab().save(QDir(dir).filePath("home_" + suffix + ".png"));
        for (int index : {1, 3}) {
            QMenu* menu = home->menuBar()->actions().at(index)->menu();
            if (index == 3) menu = menu->actions().at(0)->menu();  // View → Theme
            menu->popup(top->mapToGlobal(QPoint(40, 40)));
            QTest::qWait(50);
            if (index == 1) {
                // Open Recent's list shows under File.
                menu->actions().at(2)->menu()->popup(top->mapToGlobal(QPoint(300, 60)));
                QTest::qWait(50);
                menu->actions().at(2)->menu()->grab().save(QDir(dir).filePath("menu_recent_" + suffix + ".png"));
                menu->actions().at(2)->menu()->hide();
            }
            menu->grab().save(QDir(dir).filePath(QString(index == 1 ? "menu_file_" : "menu_theme_") + suffix + ".png"));
            menu->hide();
        }
    }
    EXPECT_EQ(top->windowTitle(), "Launch* - Vireldeck");
}

}  // namespace
}  // namespace vd::test

namespace vd::test {
namespace {

// A flow with nothing to wait for finishes inside the close event that started it; the window
// must still close.
TEST_F(HomeTest, AFlowThatFinishesAtOnceStillClosesTheWindow) {
    project.session = true;
    VireldeckHome::destroyWindow() = [](WindowManager& w) { w.destroyWindow(); };
    hooks = {};
    build();
    ASSERT_TRUE(top->isVisible());
    top->close();
    ASSERT_TRUE(waitFor([&] { return !top->isVisible(); }));
}

}  // namespace
}  // namespace vd::test
