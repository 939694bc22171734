// com.tessaryn/keyboard and the rule that swallows Delete and Forward Delete keys another
// process synthesised while no text input has focus.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>

namespace vd {

class BinaryMessenger;

// What is known of a key event's origin. X key events do not carry the sending process, but
// the server marks those another client sent with SendEvent (`send_event`): such a key was
// synthesised, not typed or replayed through the input devices.
struct KeyEventOrigin {
    int keyCode = 0;  // virtual key code: 51 Delete (backspace), 117 Forward Delete
    bool hasSystemEvent = false;
    int64_t sourcePid = 0;  // 0 when not recorded
    bool synthetic = false;
};

// The virtual key code of an X keysym: 51 for BackSpace, 117 for Delete and the keypad's
// Delete, 0 for every other key.
int virtualKeyCodeOfKeysym(unsigned long keysym);

class InjectedKeyFilter : public QObject {
  public:
    static InjectedKeyFilter& shared();

    // Serves com.tessaryn/keyboard on messenger (the handler holds the filter weakly) and, on X,
    // watches the key events before the toolkit sees them.
    void start(BinaryMessenger& messenger);
    // Watches the X key events of the application's display; once, and only on X.
    void watchNativeKeys();

    bool shouldDrop(const KeyEventOrigin& origin, bool screenReaderRunning = false) const;

    bool textInputFocused() const { return _textInputFocused; }
    void setTextInputFocused(bool focused) { _textInputFocused = focused; }

    InjectedKeyFilter();

  private:
    bool _textInputFocused = true;
    int64_t _ownPid;
    // Owned by the application it is installed in; null before watching and once that has ended.
    QPointer<QObject> _nativeWatch;
};

// The standard edit keys inside open and save panels: the panels here handle them
// themselves, so registering installs nothing.
void registerNativePanelEditKeys();

}  // namespace vd
