/*
 * Screens X key events in a native event filter before Qt handles them, and stops erase keys that
 * another client sent. Two paths meet in one flag: the channel handler sets the text focus state,
 * and the watch passes each key's origin to shouldDrop, which reads it. The flag starts as
 * focused, so nothing is dropped until the channel reports that focus is gone. Handler and watch
 * hold the filter through a QPointer and do nothing once it has ended.
 */
#include "runner/services/injected_key_filter.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_table.h"
#include "framework/logging/log.h"

#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QGuiApplication>
#include <QPointer>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <unistd.h>

namespace vd {

namespace {

// Asks the filter about every X key event and swallows the ones it drops. A child of the
// application, so it ends with it; the filter may end first.
class NativeKeyWatch : public QObject, public QAbstractNativeEventFilter {
  public:
    NativeKeyWatch(QPointer<InjectedKeyFilter> filter, Display* display, QObject* application)
        : QObject(application), _filter(std::move(filter)), _display(display) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (!_filter || eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit of response_type is the SendEvent flag. Masking it lets a sent press (0x82)
        // match XCB_KEY_PRESS (2) just as a typed one does.
        const uint8_t type = event->response_type & 0x7F;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
        // Press and release events share one layout, so this cast fits both.
        const auto* key = static_cast<const xcb_key_press_event_t*>(message);
        KeyEventOrigin origin;
        origin.keyCode = virtualKeyCodeOfKeysym(XkbKeycodeToKeysym(_display, key->detail, 0, 0));
        origin.synthetic = (event->response_type & 0x80) != 0;
        return _filter->shouldDrop(origin, QAccessible::isActive());
    }

  private:
    QPointer<InjectedKeyFilter> _filter;
    Display* _display;
};

}  // namespace

int virtualKeyCodeOfKeysym(unsigned long keysym) {
    if (keysym == XK_BackSpace) return 51;
    if (keysym == XK_Delete || keysym == XK_KP_Delete) return 117;
    return 0;
}

InjectedKeyFilter::InjectedKeyFilter() : _ownPid(static_cast<int64_t>(getpid())) {}

InjectedKeyFilter& InjectedKeyFilter::shared() {
    static InjectedKeyFilter filter;
    return filter;
}

void InjectedKeyFilter::start(BinaryMessenger& messenger) {
    QPointer<InjectedKeyFilter> self(this);
    MethodChannel(messenger, channels::kKeyboard)
        .setMethodCallHandler(methodTable({
            {"setTextInputFocused",
             [self](const EncodableValue& arguments, const MethodResult& result) {
                 // An argument that is not a boolean counts as focused, the state in which no key
                 // is dropped.
                 if (self) self->setTextInputFocused(asBool(arguments).value_or(true));
                 result.success();
             }},
        }));
    watchNativeKeys();
}

void InjectedKeyFilter::watchNativeKeys() {
    // The pointer turns null when the application deletes the watch, so a later call can install a
    // new one.
    if (_nativeWatch) return;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Under another platform plugin, such as Wayland, there is no X11 interface and nothing is
    // installed.
    if (!x11 || !x11->display()) return;
    auto* watch = new NativeKeyWatch(QPointer<InjectedKeyFilter>(this), x11->display(), app);
    _nativeWatch = watch;
    app->installNativeEventFilter(watch);
}

bool InjectedKeyFilter::shouldDrop(const KeyEventOrigin& origin, bool screenReaderRunning) const {
    const bool destructive = origin.keyCode == 51 || origin.keyCode == 117;
    // The X watch leaves hasSystemEvent false, so for its events synthetic alone decides. A pid of
    // 0 is unknown and does not count as another process.
    const bool fromOtherProcess = origin.hasSystemEvent && origin.sourcePid != 0 && origin.sourcePid != _ownPid;
    if (!destructive || !(fromOtherProcess || origin.synthetic) || _textInputFocused || screenReaderRunning)
        return false;
    logDebug("keyboard", "dropped injected key: code=" + std::to_string(origin.keyCode) +
                             (origin.synthetic ? std::string(" sent") : " srcPid=" + std::to_string(origin.sourcePid)));
    return true;
}

void registerNativePanelEditKeys() {}

}  // namespace vd
