// The shortcut of every editor command, and which of them the menus carry.
#pragma once

#include "core/shortcuts/shortcut_activator.h"
#include "core/shortcuts/tessaryn_command.h"

namespace vd {

// Every command has one; fitAllPages and fitAllFrames share Shift+Cmd+0.
const ShortcutActivator& commandShortcut(TessarynCommand command);

// True for the commands whose shortcuts this product's menus carry.
bool commandShortcutInMenu(TessarynCommand command);

}  // namespace vd
