// Asks every screen to look its texts up again after a language switch.
#pragma once

namespace vd {

// Sends Qt's language-change event through the application, which hands it to every
// window and widget (changeEvent); does nothing before the application exists.
void rebuildAllElements();

}  // namespace vd
