/*
 * Moves the window's size and state flags between PreferenceStore and WindowManager. load hands
 * out what is stored, the two restore methods act on the flags, and startTracking connects the
 * manager's signals to save.
 */
#include "ui/window/window_state_service.h"

#include "framework/logging/log.h"
#include "framework/prefs/preference_store.h"
#include "ui/window/window_manager.h"

#include <exception>
#include <string>

namespace vd {

WindowStateService::WindowStateService(PreferenceStore& preferences, WindowManager& window)
    : _preferences(preferences), _window(window) {}

SavedWindowState WindowStateService::load() const {
    SavedWindowState state;
    const auto width = _preferences.getDouble(std::string(widthKey));
    const auto height = _preferences.getDouble(std::string(heightKey));
    if (width && height) state.size = QSizeF(*width, *height);
    // With nothing stored, the state comes out as maximised and not full screen.
    state.isMaximized = _preferences.getBool(std::string(maximizedKey)).value_or(true);
    state.isFullScreen = _preferences.getBool(std::string(fullScreenKey)).value_or(false);
    return state;
}

void WindowStateService::applyRestore(const SavedWindowState& state) {
    // A saved full-screen state maximises too. setFullScreen changes only its own flag, so the
    // window is still maximised once full screen is left.
    if (state.isFullScreen || state.isMaximized) _window.maximize();
}

void WindowStateService::applyFullScreenRestore(const SavedWindowState& state) {
    if (state.isFullScreen) _window.setFullScreen(true);
}

void WindowStateService::startTracking() {
    // A second round of connections would run save twice for each change.
    if (_tracking) return;
    _tracking = true;
    // Saves run to completion on the UI thread, one after the other, so two quick events never
    // interleave their writes.
    for (auto signal : {&WindowManager::resized, &WindowManager::maximized, &WindowManager::unmaximized,
                        &WindowManager::enteredFullScreen, &WindowManager::leftFullScreen})
        connect(&_window, signal, this, &WindowStateService::save);
}

void WindowStateService::save() {
    // save runs as a slot, and Qt does not support exceptions leaving a slot, so they end here as
    // a warning.
    try {
        const bool fullScreen = _window.isFullScreen();
        _preferences.setBool(std::string(fullScreenKey), fullScreen);
        const bool maximized = _window.isMaximized();
        _preferences.setBool(std::string(maximizedKey), maximized);
        // Returns before the size is written: a 1200 by 800 window that gets maximised keeps 1200
        // and 800 stored.
        if (fullScreen || maximized) return;
        const QRect bounds = _window.bounds();
        _preferences.setDouble(std::string(widthKey), double(bounds.width()));
        _preferences.setDouble(std::string(heightKey), double(bounds.height()));
    } catch (const std::exception& error) {
        logWarning("[window]", std::string("WindowStateService: failed to persist window state: ") + error.what());
    }
}

}  // namespace vd
