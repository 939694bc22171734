/*
 * Answers which key combination a command has and whether the menus carry it, from one constant
 * table with a row for each command. Both public functions go through entryOf, which uses the
 * command's numeric value as the row index instead of searching. That holds only while the rows
 * stand in the order of the enum, so a compile-time check guards the order. The table is built at
 * compile time and never changes, so lookups need no set-up and can run on several threads at
 * once.
 */
#include "core/shortcuts/command_shortcut.h"

#include <array>

namespace vd {
namespace {

// One row of the table. Its values are given by position, so a field added or moved here means
// changing the rows too.
struct Entry {
    // Lookup never reads this field. It lets the order check compare the row with its index and
    // shows which command a row belongs to.
    TessarynCommand command;
    // For example {Qt::Key_S, false, false, true, true} is Shift+Cmd+S. The four flags are plain
    // bools, so two swapped by mistake still compile and give another combination. Rows with all
    // four false, such as quickMask, fire on the bare key.
    ShortcutActivator activator;  // trigger, control, option, shift, command
    // Kept apart from the combination because a command can have a shortcut that the menus do not
    // carry: redo is true here, redoAlternate false.
    bool inMenu;
};

// In the order of TessarynCommand, so an entry is found by its index.
constexpr std::array<Entry, kTessarynCommandCount> kEntries = {{
    {TessarynCommand::settings, {Qt::Key_Comma, false, false, false, true}, true},
    {TessarynCommand::quit, {Qt::Key_Q, false, false, false, true}, true},
    {TessarynCommand::newProject, {Qt::Key_N, false, false, false, true}, true},
    {TessarynCommand::openProject, {Qt::Key_O, false, false, false, true}, true},
    {TessarynCommand::closeDocument, {Qt::Key_W, false, false, false, true}, false},
    {TessarynCommand::save, {Qt::Key_S, false, false, false, true}, true},
    {TessarynCommand::saveAs, {Qt::Key_S, false, false, true, true}, true},
    {TessarynCommand::exportImage, {Qt::Key_W, false, true, true, true}, true},
    {TessarynCommand::fileInfo, {Qt::Key_I, false, true, true, true}, false},
    {TessarynCommand::nextTab, {Qt::Key_QuoteLeft, false, false, false, true}, false},
    {TessarynCommand::previousTab, {Qt::Key_QuoteLeft, false, false, true, true}, false},
    {TessarynCommand::undo, {Qt::Key_Z, false, false, false, true}, true},
    {TessarynCommand::redo, {Qt::Key_Z, false, false, true, true}, true},
    {TessarynCommand::redoAlternate, {Qt::Key_Y, false, false, false, true}, false},
    {TessarynCommand::cutLayer, {Qt::Key_X, false, false, false, true}, false},
    {TessarynCommand::copyLayer, {Qt::Key_C, false, false, false, true}, false},
    {TessarynCommand::pasteLayer, {Qt::Key_V, false, false, false, true}, false},
    {TessarynCommand::copyLayerStyle, {Qt::Key_C, false, true, true, true}, false},
    {TessarynCommand::pasteLayerStyle, {Qt::Key_V, false, true, true, true}, false},
    {TessarynCommand::layerViaCopy, {Qt::Key_J, false, false, false, true}, false},
    {TessarynCommand::layerViaCut, {Qt::Key_J, false, false, true, true}, false},
    {TessarynCommand::selectAllPixels, {Qt::Key_A, false, false, false, true}, false},
    {TessarynCommand::selectAllLayers, {Qt::Key_A, false, true, false, true}, false},
    {TessarynCommand::deselect, {Qt::Key_D, false, false, false, true}, false},
    {TessarynCommand::invertSelection, {Qt::Key_I, false, false, true, true}, false},
    {TessarynCommand::freeTransform, {Qt::Key_T, false, false, false, true}, false},
    {TessarynCommand::liquify, {Qt::Key_X, false, false, true, true}, false},
    {TessarynCommand::desaturate, {Qt::Key_U, false, false, true, true}, false},
    {TessarynCommand::autoTone, {Qt::Key_L, false, false, true, true}, false},
    {TessarynCommand::autoContrast, {Qt::Key_L, false, true, true, true}, false},
    {TessarynCommand::autoColor, {Qt::Key_B, false, false, true, true}, false},
    {TessarynCommand::imageResize, {Qt::Key_I, false, true, false, true}, false},
    {TessarynCommand::canvasSize, {Qt::Key_C, false, true, false, true}, false},
    {TessarynCommand::flattenImage, {Qt::Key_E, false, false, true, true}, false},
    {TessarynCommand::stampVisible, {Qt::Key_E, false, true, true, true}, false},
    {TessarynCommand::gamutWarning, {Qt::Key_Y, false, false, true, true}, false},
    {TessarynCommand::newLayer, {Qt::Key_N, false, false, true, true}, false},
    {TessarynCommand::groupLayers, {Qt::Key_G, false, false, false, true}, false},
    {TessarynCommand::ungroupLayers, {Qt::Key_G, false, false, true, true}, false},
    {TessarynCommand::clippingMask, {Qt::Key_G, false, true, false, true}, false},
    {TessarynCommand::mergeLayers, {Qt::Key_E, false, false, false, true}, false},
    {TessarynCommand::bringForward, {Qt::Key_BracketRight, false, false, false, true}, false},
    {TessarynCommand::sendBackward, {Qt::Key_BracketRight, false, false, true, true}, false},
    {TessarynCommand::bringToFront, {Qt::Key_BracketLeft, false, false, false, true}, false},
    {TessarynCommand::sendToBack, {Qt::Key_BracketLeft, false, false, true, true}, false},
    {TessarynCommand::nextPage, {Qt::Key_Down, false, true, false, true}, false},
    {TessarynCommand::previousPage, {Qt::Key_Up, false, true, false, true}, false},
    {TessarynCommand::fitAllPages, {Qt::Key_0, false, false, true, true}, false},
    {TessarynCommand::zoomIn, {Qt::Key_Equal, false, false, false, true}, false},
    {TessarynCommand::zoomOut, {Qt::Key_Minus, false, false, false, true}, false},
    {TessarynCommand::fitToWindow, {Qt::Key_0, false, false, false, true}, false},
    {TessarynCommand::actualSize, {Qt::Key_1, false, false, false, true}, false},
    {TessarynCommand::fitAllFrames, {Qt::Key_0, false, false, true, true}, false},
    {TessarynCommand::channelComposite, {Qt::Key_2, false, false, false, true}, false},
    {TessarynCommand::channel1, {Qt::Key_3, false, false, false, true}, false},
    {TessarynCommand::channel2, {Qt::Key_4, false, false, false, true}, false},
    {TessarynCommand::channel3, {Qt::Key_5, false, false, false, true}, false},
    {TessarynCommand::channel4, {Qt::Key_6, false, false, false, true}, false},
    {TessarynCommand::toggleRulers, {Qt::Key_R, false, false, false, true}, false},
    {TessarynCommand::toggleGuides, {Qt::Key_Semicolon, false, false, false, true}, false},
    {TessarynCommand::lockGuides, {Qt::Key_Semicolon, false, true, false, true}, false},
    {TessarynCommand::toggleGrid, {Qt::Key_Apostrophe, false, false, false, true}, false},
    {TessarynCommand::minimize, {Qt::Key_M, false, true, false, true}, false},
    {TessarynCommand::nextPane, {Qt::Key_Right, false, true, false, true}, false},
    {TessarynCommand::previousPane, {Qt::Key_Left, false, true, false, true}, false},
    {TessarynCommand::defaultColors, {Qt::Key_D, false, false, false, false}, false},
    {TessarynCommand::swapColors, {Qt::Key_X, false, false, false, false}, false},
    {TessarynCommand::cycleScreenMode, {Qt::Key_F, false, false, false, false}, false},
    {TessarynCommand::openFrames, {Qt::Key_K, false, false, false, false}, false},
    {TessarynCommand::makeSelectionFromWorkPath, {Qt::Key_Return, false, false, false, true}, false},
    {TessarynCommand::keyboardShortcuts, {Qt::Key_K, false, true, true, true}, false},
    {TessarynCommand::lockLayers, {Qt::Key_Slash, false, false, false, true}, false},
    {TessarynCommand::fillWithFillColor, {Qt::Key_Backspace, false, true, false, false}, false},
    {TessarynCommand::fillWithStrokeColor, {Qt::Key_Backspace, false, false, false, true}, false},
    {TessarynCommand::reselect, {Qt::Key_D, false, false, true, true}, false},
    {TessarynCommand::copyMerged, {Qt::Key_C, false, false, true, true}, false},
    {TessarynCommand::repeatLastFilter, {Qt::Key_F, false, false, false, true}, false},
    {TessarynCommand::reopenLastFilter, {Qt::Key_F, false, true, false, true}, false},
    {TessarynCommand::quickMask, {Qt::Key_Q, false, false, false, false}, false},
    {TessarynCommand::selectAndMask, {Qt::Key_R, false, true, false, true}, false},
    {TessarynCommand::findLayers, {Qt::Key_F, false, true, true, true}, false},
}};

// Compares the numeric value of each row's command with the row's index. Rows missing at the end
// are caught too: the array fills them with zeroed entries, and command value 0 does not match an
// index above 0. Surplus rows already fail to compile, as the array's size is fixed.
constexpr bool entriesInCommandOrder() {
    // If the undo and redo rows changed places, index 11 would hold the command of value 12 and
    // the check would return false.
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        if (static_cast<std::size_t>(kEntries[i].command) != i) return false;
    return true;
}
// A new command needs its row at the same position as in the enum. Without this check a misplaced
// row would go unnoticed, and the commands around it would silently answer with each other's keys.
static_assert(entriesInCommandOrder());

// Takes constant time and hands out a reference into the table, not a copy. The index is not
// range-checked, so the command must be a real enumerator below kTessarynCommandCount; a number
// cast to the enum from outside has to be tested first.
const Entry& entryOf(TessarynCommand command) {
    return kEntries[static_cast<std::size_t>(command)];
}

}  // namespace

// The reference stays valid for the whole run of the program, so callers may keep it. For undo it
// leads to row 11, which is Cmd+Z. Going the other way, from a key press to a command, can give
// more than one answer because combinations may be shared, so such a search has to choose by
// context.
const ShortcutActivator& commandShortcut(TessarynCommand command) {
    return entryOf(command).activator;
}

// False does not mean that the command lacks a shortcut: copyLayer returns false here, yet
// commandShortcut gives it Cmd+C. Key handling must therefore not skip commands on this answer
// alone.
bool commandShortcutInMenu(TessarynCommand command) {
    return entryOf(command).inMenu;
}

}  // namespace vd
