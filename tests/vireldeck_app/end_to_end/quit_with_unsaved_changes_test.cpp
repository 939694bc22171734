// Starts the root screen the way the application does, makes a new project, edits it and
// quits from the keyboard: the unsaved-changes prompt must stop the quit until answered.
#include "core/config/preference_store_provider.h"
#include "core/theme/app_fonts.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "support/test_paths.h"
#include "ui/widgets/tessaryn_dialog.h"
#include "ui/widgets/tessaryn_pressable.h"
#include "ui/window/window_manager.h"
#include "ui/window/window_state_service.h"
#include "vireldeck_app/app/app_exit_gate.h"
#include "vireldeck_app/app/engine_installs.h"
#include "vireldeck_app/app/fake_project.h"
#include "vireldeck_app/app/vireldeck_home.h"
#include "vireldeck_app/app/vireldeck_startup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QVBoxLayout>

namespace vd::test {
namespace {

bool waitFor(const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QTest::qWait(10);
    return done();
}

TessarynDialogShell* openPrompt(QWidget& top) {
    for (auto* shell : top.findChildren<TessarynDialogShell*>())
        if (shell->isVisible()) return shell;
    return nullptr;
}

TEST(QuitWithUnsavedChanges, PromptStopsTheQuitAndCancelKeepsTheAppRunning) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && QGuiApplication::platformName() != "offscreen")
        GTEST_SKIP() << "needs a display";
    loadAppFonts(QDir(assetsDir()).filePath("fonts"));
    AppExitGate::resetForTesting();
    auto prefs = std::make_shared<MemoryPreferenceStore>();
    ProviderContainer container({preferenceStoreProvider.overrideWithValue(std::shared_ptr<PreferenceStore>(prefs))});
    installEngine(container);

    FakeProject project;  // outlives the screen that drives it
    QWidget top;
    new QVBoxLayout(&top);
    top.layout()->setContentsMargins(0, 0, 0, 0);
    WindowManager window(&top);
    WindowStateService state(*prefs, window);
    const VireldeckLaunch launch = prepareWindow(container, *prefs, window, state);
    auto* home = new VireldeckHome(container, window, project, {}, &top);
    top.layout()->addWidget(home);
    showAndTrack(window, state, launch.savedWindow);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    home->afterFirstFrame();
    ASSERT_TRUE(waitFor([&] { return project.session && home->idle(); }));
    EXPECT_EQ(top.windowTitle(), "Untitled - Vireldeck");

    project.dirty = true;  // an edit
    project.changed();
    EXPECT_EQ(top.windowTitle(), "Untitled* - Vireldeck");

    bool quitRequested = false;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { quitRequested = true; });
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    QTest::keyClick(&top, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return openPrompt(top) != nullptr; }));
    TessarynDialogShell* prompt = openPrompt(top);
    ASSERT_EQ(prompt->actionButtons().size(), 3u);
    // The platform's own exit request meanwhile is refused and runs no second prompt.
    EXPECT_EQ(AppExitGate::handleExitRequest(), AppExitAnswer::cancel);
    EXPECT_EQ(project.asked, 1);

    QTest::mouseClick(prompt->actionButtons()[1], Qt::LeftButton);  // Cancel
    ASSERT_TRUE(waitFor([&] { return !home->closing(); }));
    QTest::qWait(100);
    EXPECT_TRUE(top.isVisible());
    EXPECT_FALSE(quitRequested);
    EXPECT_TRUE(project.dirty);

    // Quitting again and discarding closes the window for good. The closed prompt may leave the
    // window inactive for a moment on a busy display, and the shortcut goes to the active window.
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    QTest::keyClick(&top, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return openPrompt(top) != nullptr; }));
    QTest::mouseClick(openPrompt(top)->actionButtons()[0], Qt::LeftButton);  // Don't Save
    ASSERT_TRUE(waitFor([&] { return !top.isVisible(); }));
    EXPECT_TRUE(AppExitGate::exitApproved());
    AppExitGate::resetForTesting();
}

}  // namespace
}  // namespace vd::test
