/*
 * Translates a key combination into Qt's terms, both to build a QKeySequence and to test key
 * events. Both uses take their modifiers from qtModifiers, so the two cannot disagree on the
 * mapping.
 */
#include "core/shortcuts/shortcut_activator.h"

#include <QKeyEvent>

#include <array>
#include <utility>

namespace vd {
namespace {

// Other flags, such as the keypad's, are masked out before comparing, so a digit typed on the
// keypad matches too.
constexpr Qt::KeyboardModifiers kRelevant =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// What a key reports with Shift held on a US layout, for the triggers that have one.
constexpr std::array<std::pair<Qt::Key, Qt::Key>, 16> kShifted = {{
    {Qt::Key_0, Qt::Key_ParenRight},
    {Qt::Key_1, Qt::Key_Exclam},
    {Qt::Key_2, Qt::Key_At},
    {Qt::Key_3, Qt::Key_NumberSign},
    {Qt::Key_4, Qt::Key_Dollar},
    {Qt::Key_5, Qt::Key_Percent},
    {Qt::Key_6, Qt::Key_AsciiCircum},
    {Qt::Key_QuoteLeft, Qt::Key_AsciiTilde},
    {Qt::Key_BracketLeft, Qt::Key_BraceLeft},
    {Qt::Key_BracketRight, Qt::Key_BraceRight},
    {Qt::Key_Equal, Qt::Key_Plus},
    {Qt::Key_Minus, Qt::Key_Underscore},
    {Qt::Key_Semicolon, Qt::Key_Colon},
    {Qt::Key_Apostrophe, Qt::Key_QuoteDbl},
    {Qt::Key_Comma, Qt::Key_Less},
    {Qt::Key_Slash, Qt::Key_Question},
}};

// Letters have no row and give false; they need none, as Qt reports the same key code for them
// with Shift.
bool isShiftedForm(Qt::Key trigger, int key) {
    for (const auto& [plain, shifted] : kShifted)
        if (plain == trigger) return key == shifted;
    return false;
}

}  // namespace

Qt::KeyboardModifiers ShortcutActivator::qtModifiers() const {
    Qt::KeyboardModifiers modifiers;
    if (command) modifiers |= Qt::ControlModifier;
    if (option) modifiers |= Qt::AltModifier;
    if (control) modifiers |= Qt::MetaModifier;
    if (shift) modifiers |= Qt::ShiftModifier;
    return modifiers;
}

QKeySequence ShortcutActivator::keySequence() const {
    return QKeySequence(QKeyCombination(qtModifiers(), trigger));
}

bool ShortcutActivator::matches(int key, Qt::KeyboardModifiers modifiers) const {
    // Equality rather than inclusion: Shift+Cmd+Z must not also trigger Cmd+Z.
    if ((modifiers & kRelevant) != qtModifiers()) return false;
    // Shift+Cmd+0 may arrive as Key_ParenRight, which the second test accepts.
    return key == trigger || (shift && isShiftedForm(trigger, key));
}

bool ShortcutActivator::matches(const QKeyEvent& event) const {
    return matches(event.key(), event.modifiers());
}

}  // namespace vd
