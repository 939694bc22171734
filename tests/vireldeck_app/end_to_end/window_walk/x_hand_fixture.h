// A person's hand and eye on the X display the tests run under: xdotool moves the pointer and
// presses keys through XTEST, as real input arrives, and ImageMagick's `import` photographs the
// whole screen. Windows are found by their program's id and their title.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace vd::test {

class XHand {
  public:
    // Null when the tools are there, else which one is missing.
    static std::optional<QString> missingTool();

    // The first visible window of process `pid` whose title matches the regular expression
    // `title`, once one shows (up to `capMs`).
    static std::optional<QString> waitForWindow(qint64 pid, const QString& title, int capMs);
    // Whether a visible window of `pid` matches `title` now.
    static bool showsWindow(qint64 pid, const QString& title);
    // The window's frame on the screen.
    static QRect frameOf(const QString& window);
    // Whether `window` holds the keyboard focus, within `capMs`.
    static bool waitForFocus(const QString& window, int capMs);

    // Positions are relative to `origin`, the top-left corner of the window being used. Every
    // gesture ends with the pointer at `rest`, where it shows no tooltip and covers nothing looked at.
    XHand(QPoint origin, QPoint rest) : _origin(origin), _rest(rest) {}

    void click(QPoint at) const;
    void doubleClick(QPoint at) const;
    // Presses at `from`, moves to `to` in small steps, and lets go there.
    void drag(QPoint from, QPoint to) const;
    void type(const QString& text) const;
    // An xdotool key name or chord: "Return", "ctrl+a".
    void key(const QString& name) const;

    // The whole screen as it is now.
    static QImage screenshot();

  private:
    QStringList moveTo(QPoint at) const;
    QStringList rest() const;

    QPoint _origin;
    QPoint _rest;
};

}  // namespace vd::test
