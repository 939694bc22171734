/*
 * Runs the launch steps against an in-memory preference store and a real QWidget, then checks the
 * stored values, the chosen presentation and the window itself. A start-up case fills the store
 * first and then calls start(), which builds the objects, prepares the window and shows it with
 * tracking on. The two WindowStateService tests skip that path and drive loading and saving
 * directly.
 */
#include "vireldeck_app/app/vireldeck_startup.h"
#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "ui/window/window_manager.h"
#include "ui/window/window_state_service.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

namespace vd {
namespace {

// Members are destroyed in reverse order, so the state service goes before the window manager and
// the store it was built on, and the manager before the widget it points to.
struct Launched {
    std::shared_ptr<MemoryPreferenceStore> prefs = std::make_shared<MemoryPreferenceStore>();
    std::unique_ptr<ProviderContainer> container;
    QWidget top;
    std::unique_ptr<WindowManager> window;
    std::unique_ptr<WindowStateService> state;
    VireldeckLaunch launch;

    void start() {
        // The container gets the same store that the tests hold, so a value written through the
        // provider can be read back from prefs.
        container = std::make_unique<ProviderContainer>(
            std::vector<Override>{preferenceStoreProvider.overrideWithValue(std::shared_ptr<PreferenceStore>(prefs))});
        window = std::make_unique<WindowManager>(&top);
        state = std::make_unique<WindowStateService>(*prefs, *window);
        launch = prepareWindow(*container, *prefs, *window, *state);
        showAndTrack(*window, *state, launch.savedWindow);
    }
};

TEST(VireldeckStartup, FirstLaunchStoresProvisionalDesignModeAndMaximises) {
    Launched app;
    app.start();
    EXPECT_EQ(app.prefs->getString("tessaryn_ui_mode"), "design");
    EXPECT_EQ(app.prefs->getBool("tessaryn_ui_mode_provisional"), true);
    EXPECT_FALSE(app.launch.savedWindow.size.has_value());
    EXPECT_TRUE(app.launch.savedWindow.isMaximized);
    EXPECT_TRUE(app.top.isMaximized());
    EXPECT_FALSE(app.launch.presentation.compact.effectiveCompact());
    EXPECT_EQ(app.top.minimumSize(), QSize(960, 640));
    EXPECT_EQ(app.top.windowTitle(), "Vireldeck");
    EXPECT_TRUE(app.state->isTracking());
}

TEST(VireldeckStartup, SavedWidthDecidesCompactLayoutAndMinimumSize) {
    struct Case {
        double width;
        bool maximized;
        const char* preference;
        bool compact;
        QSize minimum;
    };
    // The first two rows pin the limit: 1099.5 is compact and 1100 is not, so rounding the width
    // up would fail. A maximised window ignores its saved 800, and "on" or "off" overrides the
    // width either way.
    for (const Case& c : {Case{1099.5, false, "auto", true, {560, 640}}, Case{1100, false, "auto", false, {960, 640}},
                          Case{800, true, "auto", false, {960, 640}}, Case{1400, false, "on", true, {560, 640}},
                          Case{800, false, "off", false, {960, 640}}}) {
        Launched app;
        app.prefs->setDouble("tessaryn_window_width", c.width);
        // A height is needed too, because a width alone loads as no size.
        app.prefs->setDouble("tessaryn_window_height", 700);
        app.prefs->setBool("tessaryn_window_maximized", c.maximized);
        app.prefs->setString("tessaryn_compact_mode", c.preference);
        app.start();
        EXPECT_EQ(app.launch.presentation.compact.effectiveCompact(), c.compact) << c.width << c.preference;
        EXPECT_EQ(app.top.minimumSize(), c.minimum) << c.width << c.preference;
        EXPECT_EQ(app.top.isMaximized(), c.maximized) << c.width;
    }
}

TEST(VireldeckStartup, ConfirmedPhotoModeIsNotWrittenAgain) {
    Launched app;
    app.prefs->setString("tessaryn_ui_mode", "photo");
    app.start();
    EXPECT_EQ(app.prefs->getString("tessaryn_ui_mode"), "photo");
    // A stored mode without the provisional flag counts as confirmed, so start-up must not add the
    // flag.
    EXPECT_FALSE(app.prefs->contains("tessaryn_ui_mode_provisional"));
}

TEST(WindowStateService, LoadNeedsBothDimensionsForASize) {
    MemoryPreferenceStore prefs;
    QWidget top;
    WindowManager window(&top);
    WindowStateService service(prefs, window);
    prefs.setDouble("tessaryn_window_width", 1200);
    EXPECT_FALSE(service.load().size.has_value());
    prefs.setDouble("tessaryn_window_height", 800);
    // Only the two dimensions are stored, so the other two fields are what load() falls back to.
    EXPECT_EQ(service.load(), (SavedWindowState{QSizeF(1200, 800), true, false}));
}

TEST(WindowStateService, MaximisingKeepsTheLastNormalSize) {
    MemoryPreferenceStore prefs;
    QWidget top;
    top.resize(1000, 700);
    WindowManager window(&top);
    WindowStateService service(prefs, window);
    top.show();
    service.startTracking();
    service.save();
    // Read back instead of assumed to be 1000, so the later comparison holds whatever width the
    // platform gave the window.
    const double width = *prefs.getDouble("tessaryn_window_width");
    EXPECT_EQ(prefs.getBool("tessaryn_window_maximized"), false);
    window.maximize();
    // There is no wait after maximize(), so the flag has to be stored by the time it returns.
    EXPECT_EQ(prefs.getBool("tessaryn_window_maximized"), true);
    EXPECT_EQ(prefs.getDouble("tessaryn_window_width"), width);
    window.unmaximize();
    EXPECT_EQ(prefs.getBool("tessaryn_window_maximized"), false);
    // Moving stores nothing (once the restore's own resize has settled).
    QTest::qWait(WindowManager::resizeSettleMs + 100);
    // With the key gone, a save triggered by the move would put it back, and the wait outlasts the
    // settle time so that a delayed one shows up too.
    prefs.remove("tessaryn_window_maximized");
    top.move(40, 40);
    QTest::qWait(WindowManager::resizeSettleMs + 100);
    EXPECT_FALSE(prefs.contains("tessaryn_window_maximized"));
}

}  // namespace
}  // namespace vd
