/*
 * Checks the command shortcuts from both sides: the key sequence a command shows as portable text,
 * and the key events its activator accepts. Commands are walked by casting the indexes from 0 up
 * to kTessarynCommandCount, so the enum has to run without gaps from zero. The tests only read
 * what commandShortcut returns and share no state, so their order does not matter.
 */
#include "core/shortcuts/command_shortcut.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

#include <map>

namespace vd {
namespace {

// The cast checks nothing, so callers keep i within 0 to kTessarynCommandCount - 1.
TessarynCommand commandAt(int i) {
    return static_cast<TessarynCommand>(i);
}

TEST(CommandShortcut, EveryCommandHasOneAndOnlyTheFitCommandsShare) {
    std::map<QString, std::vector<int>> byKeys;
    for (int i = 0; i < kTessarynCommandCount; ++i) {
        const ShortcutActivator& a = commandShortcut(commandAt(i));
        ASSERT_NE(a.trigger, Qt::Key_unknown) << i;
        byKeys[a.keySequence().toString(QKeySequence::PortableText)].push_back(i);
    }
    for (const auto& [keys, commands] : byKeys) {
        if (commands.size() > 1) {
            EXPECT_EQ(keys, "Ctrl+Shift+0");
            // Indexes were pushed in ascending order, so this also needs fitAllPages to come
            // before fitAllFrames in the enum.
            EXPECT_EQ(commands, (std::vector<int>{static_cast<int>(TessarynCommand::fitAllPages),
                                                  static_cast<int>(TessarynCommand::fitAllFrames)}));
        }
    }
    // One shared pair makes n commands give n - 1 sequences. If the pair stopped sharing, the loop
    // above would find no group to check and only this count would fail.
    EXPECT_EQ(byKeys.size(), static_cast<std::size_t>(kTessarynCommandCount - 1));
}

TEST(CommandShortcut, MacModifiersMapToLinuxKeys) {
    struct Case {
        TessarynCommand command;
        const char* keys;  // Cmd is Ctrl, Option is Alt
        bool inMenu;
    };
    const Case cases[] = {
        {TessarynCommand::settings, "Ctrl+,", true},
        {TessarynCommand::save, "Ctrl+S", true},
        {TessarynCommand::saveAs, "Ctrl+Shift+S", true},
        {TessarynCommand::exportImage, "Ctrl+Alt+Shift+W", true},
        {TessarynCommand::redo, "Ctrl+Shift+Z", true},
        {TessarynCommand::redoAlternate, "Ctrl+Y", false},
        {TessarynCommand::nextTab, "Ctrl+`", false},
        {TessarynCommand::nextPage, "Ctrl+Alt+Down", false},
        {TessarynCommand::toggleGrid, "Ctrl+'", false},
        {TessarynCommand::zoomOut, "Ctrl+-", false},
        {TessarynCommand::makeSelectionFromWorkPath, "Ctrl+Return", false},
        {TessarynCommand::fillWithFillColor, "Alt+Backspace", false},
        {TessarynCommand::fillWithStrokeColor, "Ctrl+Backspace", false},
        {TessarynCommand::defaultColors, "D", false},
        {TessarynCommand::quickMask, "Q", false},
        {TessarynCommand::findLayers, "Ctrl+Alt+Shift+F", false},
    };
    for (const Case& c : cases) {
        const ShortcutActivator& a = commandShortcut(c.command);
        EXPECT_EQ(a.keySequence().toString(QKeySequence::PortableText), c.keys);
        EXPECT_EQ(commandShortcutInMenu(c.command), c.inMenu) << c.keys;
    }
    const ShortcutActivator& save = commandShortcut(TessarynCommand::save);
    // Adding Shift to a copy of save must give saveAs exactly, so the two may differ in nothing
    // else that equality compares.
    ShortcutActivator saveWithShift = save;
    saveWithShift.shift = true;
    EXPECT_EQ(saveWithShift, commandShortcut(TessarynCommand::saveAs));
    int inMenu = 0;
    // Each bool adds 0 or 1. The table above accounts for five of the nine menu commands, so the
    // total also catches a change to one it does not list.
    for (int i = 0; i < kTessarynCommandCount; ++i) inMenu += commandShortcutInMenu(commandAt(i));
    EXPECT_EQ(inMenu, 9);
}

TEST(ShortcutActivator, MatchesExactlyIncludingRepeatsAndShiftedSymbols) {
    const ShortcutActivator& saveAs = commandShortcut(TessarynCommand::saveAs);
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    EXPECT_TRUE(saveAs.matches(QKeyEvent(QEvent::KeyPress, Qt::Key_S, ctrlShift)));
    // The last argument marks an auto-repeated press: a held key keeps matching.
    EXPECT_TRUE(saveAs.matches(QKeyEvent(QEvent::KeyPress, Qt::Key_S, ctrlShift, QString("S"), true)));
    // The keypad flag is ignored, while a missing Ctrl or Shift or an extra Alt refuses the press,
    // as the next lines show.
    EXPECT_TRUE(saveAs.matches(Qt::Key_S, ctrlShift | Qt::KeypadModifier));
    EXPECT_FALSE(saveAs.matches(Qt::Key_S, Qt::ControlModifier));
    EXPECT_FALSE(saveAs.matches(Qt::Key_S, ctrlShift | Qt::AltModifier));
    EXPECT_FALSE(saveAs.matches(Qt::Key_A, ctrlShift));

    // With Shift held X11 reports the shifted symbol of the key.
    EXPECT_TRUE(commandShortcut(TessarynCommand::sendBackward).matches(Qt::Key_BraceRight, ctrlShift));
    // The sequence is Ctrl+Shift+0, but Shift+0 on a US layout arrives as a right parenthesis, so
    // comparing the trigger key alone would miss it.
    EXPECT_TRUE(commandShortcut(TessarynCommand::fitAllPages).matches(Qt::Key_ParenRight, ctrlShift));
    EXPECT_TRUE(commandShortcut(TessarynCommand::previousTab).matches(Qt::Key_AsciiTilde, ctrlShift));
    // A shifted symbol does not stand in for Shift itself: without the modifier the brace is
    // refused.
    EXPECT_FALSE(commandShortcut(TessarynCommand::bringForward).matches(Qt::Key_BraceRight, Qt::ControlModifier));

    const ShortcutActivator& swap = commandShortcut(TessarynCommand::swapColors);
    EXPECT_TRUE(swap.matches(Qt::Key_X, Qt::NoModifier));
    // A shortcut without modifiers is just as strict, so Shift+X does not swap the colours.
    EXPECT_FALSE(swap.matches(Qt::Key_X, Qt::ShiftModifier));
}

}  // namespace
}  // namespace vd
