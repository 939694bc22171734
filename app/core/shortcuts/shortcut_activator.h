// One key combination: a trigger key with an exact set of modifiers. The modifiers are the
// Mac ones the commands were designed with; on other systems Cmd is Ctrl, Option is Alt
// and Ctrl is Meta (Qt's own mapping).
#pragma once

#include <QKeySequence>
#include <Qt>

class QKeyEvent;

namespace vd {

struct ShortcutActivator {
    Qt::Key trigger = Qt::Key_unknown;
    bool control = false;
    bool option = false;
    bool shift = false;
    bool command = false;

    Qt::KeyboardModifiers qtModifiers() const;
    QKeySequence keySequence() const;

    // Exactly these modifiers and this key; key repeats match too. With Shift held the
    // shifted symbol of the trigger on a US layout also counts ('}' for ']').
    bool matches(int key, Qt::KeyboardModifiers modifiers) const;
    bool matches(const QKeyEvent& event) const;

    bool operator==(const ShortcutActivator&) const = default;
};

}  // namespace vd
