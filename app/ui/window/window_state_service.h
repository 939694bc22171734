// Keeps the window coming back the way the user left it: the normal size, and whether it was
// maximised or in full screen. The position is not kept.
#pragma once

#include <QObject>
#include <QSizeF>

#include <optional>
#include <string_view>

namespace vd {

class PreferenceStore;
class WindowManager;

struct SavedWindowState {
    std::optional<QSizeF> size;  // only when both width and height are stored
    bool isMaximized = true;
    bool isFullScreen = false;

    bool operator==(const SavedWindowState&) const = default;
};

class WindowStateService : public QObject {
    Q_OBJECT
  public:
    static constexpr std::string_view widthKey = "tessaryn_window_width";
    static constexpr std::string_view heightKey = "tessaryn_window_height";
    static constexpr std::string_view maximizedKey = "tessaryn_window_maximized";
    static constexpr std::string_view fullScreenKey = "tessaryn_window_fullscreen";

    WindowStateService(PreferenceStore& preferences, WindowManager& window);

    SavedWindowState load() const;
    // Maximises for a saved maximised or full-screen state.
    void applyRestore(const SavedWindowState& state);
    void applyFullScreenRestore(const SavedWindowState& state);
    // From now on every settled resize and every maximise or full-screen change is stored once.
    void startTracking();
    bool isTracking() const { return _tracking; }

    // Stores the current state; a maximised or full-screen window leaves the last normal size.
    // Failures are logged, never thrown.
    void save();

  private:
    PreferenceStore& _preferences;
    WindowManager& _window;
    bool _tracking = false;
};

}  // namespace vd
