/*
 * Readies the window in two stages: prepareWindow loads the saved state and sets up the window
 * before it is shown, and showAndTrack restores that state, shows the window and starts tracking
 * it. In both, an exception from the guarded window calls is logged and start-up continues.
 */
#include "vireldeck_app/app/vireldeck_startup.h"

#include "framework/logging/log.h"
#include "framework/prefs/preference_store.h"
#include "ui/window/frameless_resize.h"
#include "ui/window/window_manager.h"

#include <exception>

namespace vd {

VireldeckLaunch prepareWindow(ProviderContainer& container, PreferenceStore& preferences, WindowManager& window,
                              WindowStateService& state) {
    VireldeckLaunch launch;
    launch.savedWindow = state.load();
    // A saved full-screen window counts as maximised here, and a size that was never saved stays
    // nullopt instead of becoming 0.
    const LaunchWindow previous{
        launch.savedWindow.isMaximized || launch.savedWindow.isFullScreen,
        launch.savedWindow.size ? std::optional<double>(launch.savedWindow.size->width()) : std::nullopt};
    launch.presentation = launchPresentation(container, preferences, previous);
    // A window-manager call that fails must not leave a process without a window: each is
    // logged and start-up goes on.
    try {
        // A throw skips the remaining steps of this block, but launch is already filled.
        if (!launch.savedWindow.isFullScreen && window.isFullScreen()) window.setFullScreen(false);
        if (window.isMinimized()) window.restore();
        if (QWidget* top = window.window()) {
            // The title bar is ours; the edges stay draggable.
            top->setWindowFlag(Qt::FramelessWindowHint, true);
            top->setMouseTracking(true);
            FramelessResize::install(top);
        }
        window.setMinimumSize(launch.presentation.minimumSize.width, launch.presentation.minimumSize.height);
        window.setTitle(QStringLiteral("Vireldeck"));
    } catch (const std::exception& error) {
        logWarning("[startup]", std::string("preparing the window failed - ") + error.what());
    }
    return launch;
}

void showAndTrack(WindowManager& window, WindowStateService& state, const SavedWindowState& saved) {
    try {
        state.applyRestore(saved);
        window.showAndFocus();
        state.applyFullScreenRestore(saved);
    } catch (const std::exception& error) {
        logWarning("[startup]", std::string("restoring the window failed - ") + error.what());
        window.showAndFocus();
    }
    // Starts after the restore, whether or not it failed, so the restore's own window changes come
    // before tracking.
    state.startTracking();
}

}  // namespace vd
