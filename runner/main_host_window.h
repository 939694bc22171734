// The executable's one window: holds the widget the application logic builds into,
// restores the frame saved by the previous run and serves com.tessaryn/window_chrome.
#pragma once

#include "framework/channels/encodable_value.h"
#include "runner/saved_window_geometry.h"

#include <QMainWindow>
#include <QRectF>
#include <QSize>

#include <optional>

namespace vd {

class AppDelegate;
class BinaryMessenger;

class MainHostWindow : public QMainWindow {
  public:
    // The smallest minimum the logic sets later (its compact layout), so no restored frame is
    // smaller than any layout of the logic allows.
    static constexpr QSize kMinimumSize{560, 640};

    explicit MainHostWindow(BinaryMessenger& messenger, QWidget* parent = nullptr);

    // The loading sequence: saved frame, the window-chrome channel, then the delegate's
    // channels (when there is a delegate).
    void load(const SavedWindowGeometry& saved, const std::optional<QRectF>& availableArea, AppDelegate* delegate);
    void applySavedGeometry(const SavedWindowGeometry& saved, const std::optional<QRectF>& availableArea);

    // The available area of the window's screen, or of the primary screen; absent with none.
    std::optional<QRectF> screenAvailableArea() const;

    QWidget* contentHost() const { return _contentHost; }
    double trafficLightsDrop() const { return _trafficLightsDrop; }

  private:
    void registerTrafficLightsChannel();
    void setTrafficLightsDrop(const EncodableValue& argument);

    BinaryMessenger& _messenger;
    QWidget* _contentHost;
    double _trafficLightsDrop = 0;
};

}  // namespace vd
