// The host's key filter on the X display: a Delete or BackSpace another client sent to the window
// (the server marks it as sent) is swallowed while no text field has focus; typed keys and other
// sent keys pass.
#include "runner/services/injected_key_filter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace vd {
namespace {

class KeyLog : public QWidget {
  public:
    std::vector<int> keys;

  protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

// Sends a key press and release to the window as another client would, with SendEvent.
void sendKey(WId window, KeySym symbol) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XKeyEvent event{};
    event.display = display;
    event.window = static_cast<Window>(window);
    event.root = DefaultRootWindow(display);
    event.subwindow = None;
    event.time = CurrentTime;
    event.same_screen = True;
    event.keycode = XKeysymToKeycode(display, symbol);
    for (int type : {KeyPress, KeyRelease}) {
        event.type = type;
        XSendEvent(display, event.window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                   reinterpret_cast<XEvent*>(&event));
    }
    XFlush(display);
    XCloseDisplay(display);
}

TEST(InjectedKeysDisplayTest, SentDeleteKeysAreSwallowedUnlessATextFieldHasFocus) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the X display";
    InjectedKeyFilter filter;
    filter.watchNativeKeys();
    filter.setTextInputFocused(false);

    KeyLog window;
    window.setFocusPolicy(Qt::StrongFocus);
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    window.setFocus();

    sendKey(window.winId(), XK_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.keys.empty(); }, 10000)) << "sent keys reach the window";
    sendKey(window.winId(), XK_BackSpace);
    sendKey(window.winId(), XK_Delete);
    sendKey(window.winId(), XK_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.keys.size() >= 2; }, 10000));
    QTest::qWait(200);
    EXPECT_EQ(window.keys, (std::vector<int>{Qt::Key_Return, Qt::Key_Tab})) << "BackSpace and Delete swallowed";

    // Typed, not sent: the keyboard's own BackSpace passes.
    if (!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        window.keys.clear();
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("BackSpace")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.keys.empty(); }, 10000));
        EXPECT_EQ(window.keys, std::vector<int>{Qt::Key_Backspace});
    }

    // With a text field focused the user's tools may send them.
    filter.setTextInputFocused(true);
    window.keys.clear();
    sendKey(window.winId(), XK_BackSpace);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.keys.empty(); }, 10000));
    EXPECT_EQ(window.keys, std::vector<int>{Qt::Key_Backspace});
    EXPECT_EQ(virtualKeyCodeOfKeysym(XK_KP_Delete), 117);
    EXPECT_EQ(virtualKeyCodeOfKeysym(XK_a), 0);
}

}  // namespace
}  // namespace vd
