// com.tessaryn/keyboard and the rule that swallows Delete and Forward Delete keys another
// process synthesised while no text input has focus.
#pragma once

#include <QObject>

#include <cstdint>

namespace vd {

class BinaryMessenger;

// What is known of a key event's origin. Key events here do not carry the sending process,
// so the desktop's events read as source 0 (not recorded) and always pass.
struct KeyEventOrigin {
    int keyCode = 0;  // virtual key code: 51 Delete (backspace), 117 Forward Delete
    bool hasSystemEvent = false;
    int64_t sourcePid = 0;  // 0 when not recorded
};

class InjectedKeyFilter : public QObject {
  public:
    static InjectedKeyFilter& shared();

    // Serves com.tessaryn/keyboard on messenger; the handler holds the filter weakly.
    void start(BinaryMessenger& messenger);

    bool shouldDrop(const KeyEventOrigin& origin, bool screenReaderRunning = false) const;

    bool textInputFocused() const { return _textInputFocused; }
    void setTextInputFocused(bool focused) { _textInputFocused = focused; }

    InjectedKeyFilter();

  private:
    bool _textInputFocused = true;
    int64_t _ownPid;
};

// The standard edit keys inside open and save panels: the panels here handle them
// themselves, so registering installs nothing.
void registerNativePanelEditKeys();

}  // namespace vd
