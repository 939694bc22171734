#include "runner/main_host_window.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_table.h"
#include "runner/app_delegate.h"
#include "runner/window_placement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace vd {

MainHostWindow::MainHostWindow(BinaryMessenger& messenger, QWidget* parent)
    : QMainWindow(parent), _messenger(messenger), _contentHost(new QWidget(this)) {
    setWindowTitle(QStringLiteral("Vireldeck"));
    setCentralWidget(_contentHost);
    setMinimumSize(kMinimumSize);
}

void MainHostWindow::load(const SavedWindowGeometry& saved, const std::optional<QRectF>& availableArea,
                          AppDelegate* delegate) {
    applySavedGeometry(saved, availableArea);
    registerTrafficLightsChannel();
    if (delegate) delegate->registerRunnerChannels();
}

void MainHostWindow::applySavedGeometry(const SavedWindowGeometry& saved, const std::optional<QRectF>& availableArea) {
    const WindowPlacement placement =
        placeSavedWindow(saved, availableArea, QSizeF(minimumSize().expandedTo(minimumSizeHint())));
    // Widget geometry is whole pixels: a centre at .5 lands on the nearest one.
    if (placement.frame) setGeometry(placement.frame->toRect());
    if (placement.zoom) setWindowState(windowState() | Qt::WindowMaximized);
}

std::optional<QRectF> MainHostWindow::screenAvailableArea() const {
    const QScreen* target = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!target) return std::nullopt;
    return QRectF(target->availableGeometry());
}

void MainHostWindow::registerTrafficLightsChannel() {
    const MethodChannel channel(_messenger, channels::kWindowChrome);
    QPointer<MainHostWindow> window(this);
    channel.setMethodCallHandler(methodTable({
        {"setTrafficLightsDrop",
         [window](const EncodableValue& arguments, const MethodResult& result) {
             if (window) window->setTrafficLightsDrop(arguments);
             result.success();
         }},
    }));
}

void MainHostWindow::setTrafficLightsDrop(const EncodableValue& argument) {
    const std::optional<double> drop = asDouble(argument);
    // NaN fails the comparison and reads as 0 too.
    _trafficLightsDrop = drop && *drop >= 0 ? *drop : 0;
    // Here the window manager draws the title bar and its buttons, out of the host's reach,
    // so there is nothing to lay out; the drop is kept so the channel behaves the same.
}

}  // namespace vd
