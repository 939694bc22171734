/*
 * Wraps a top-level widget so that callers change its state through methods and hear of changes
 * through signals. An event filter on the widget compares new window states with the last known
 * ones, delays resize reports with a timer and can hold back a close. The widget is held by a
 * QPointer, and the methods that touch it check it first.
 */
#include "ui/window/window_manager.h"

#include <QCloseEvent>
#include <QEvent>
#include <QWindowStateChangeEvent>

namespace vd {

WindowManager::WindowManager(QWidget* window, QObject* parent) : QObject(parent), _window(window) {
    // Each resize restarts the timer: with size changes at 0, 100 and 250 ms, resized comes once,
    // at about 550 ms.
    _resizeSettle.setSingleShot(true);
    _resizeSettle.setInterval(resizeSettleMs);
    connect(&_resizeSettle, &QTimer::timeout, this, &WindowManager::resized);
    if (_window) {
        // The baseline for the first comparison; a window already maximised at this point causes
        // no maximized signal by itself.
        _lastStates = _window->windowState();
        _window->installEventFilter(this);
    }
}

bool WindowManager::isFullScreen() const {
    return _window && _window->isFullScreen();
}
bool WindowManager::isMaximized() const {
    return _window && _window->isMaximized();
}
bool WindowManager::isMinimized() const {
    return _window && _window->isMinimized();
}
QRect WindowManager::bounds() const {
    return _window ? _window->frameGeometry() : QRect();
}

void WindowManager::maximize() {
    // Window states are flags that combine, so only the bits concerned change and a full-screen
    // flag survives.
    if (_window) _window->setWindowState((_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}
void WindowManager::unmaximize() {
    if (_window) _window->setWindowState(_window->windowState() & ~Qt::WindowMaximized);
}
void WindowManager::setFullScreen(bool on) {
    if (!_window) return;
    _window->setWindowState(on ? (_window->windowState() | Qt::WindowFullScreen)
                               : (_window->windowState() & ~Qt::WindowFullScreen));
}
void WindowManager::restore() {
    if (_window) _window->setWindowState(_window->windowState() & ~Qt::WindowMinimized);
}
void WindowManager::showAndFocus() {
    if (!_window) return;
    // show does not clear the minimised state, so restore has to do it.
    restore();
    _window->show();
    _window->raise();
    _window->activateWindow();
}
void WindowManager::setMinimumSize(int width, int height) {
    if (_window) _window->setMinimumSize(width, height);
}
void WindowManager::setTitle(const QString& title) {
    if (_window) _window->setWindowTitle(title);
}
void WindowManager::setPreventClose(bool on) {
    _preventClose = on;
}

void WindowManager::destroyWindow() {
    if (!_window) return;
    _preventClose = false;
    // Lets the delayed close through even if prevention is switched on again before it runs.
    _destroying = true;
    // Called from inside a close event, close() would be refused as a nested close: it runs
    // once the event loop is back.
    QTimer::singleShot(0, this, [window = _window] {
        // The capture is a QPointer copy, so a window deleted in the meantime reads as null here.
        if (window) window->close();
    });
}

bool WindowManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _window) return false;
    switch (event->type()) {
        case QEvent::Resize:
            if (!_window->isMaximized() && !_window->isFullScreen()) _resizeSettle.start();
            break;
        case QEvent::WindowStateChange: {
            const Qt::WindowStates now = _window->windowState();
            const Qt::WindowStates was = _lastStates;
            // Stored before the signals go out, so a slot that changes the state again is compared
            // with the current flags and not with stale ones.
            _lastStates = now;
            if ((now & Qt::WindowFullScreen) && !(was & Qt::WindowFullScreen)) emit enteredFullScreen();
            if (!(now & Qt::WindowFullScreen) && (was & Qt::WindowFullScreen)) emit leftFullScreen();
            if ((now & Qt::WindowMaximized) && !(was & Qt::WindowMaximized)) emit maximized();
            if (!(now & Qt::WindowMaximized) && (was & Qt::WindowMaximized)) emit unmaximized();
            break;
        }
        case QEvent::Close:
            if (_preventClose && !_destroying) {
                // ignore refuses the close, and returning true keeps the event from reaching the
                // window's own handler.
                event->ignore();
                // Handled after this event, so a flow that finishes at once can still close.
                QMetaObject::invokeMethod(this, &WindowManager::closeRequested, Qt::QueuedConnection);
                return true;
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace vd
