// Whether the user is typing in a text field, so that bare-key bindings leave it the keys.
#pragma once

namespace vd {

// True when the focused object, or one of its ancestors, takes text input.
bool isTextInputFocused();

}  // namespace vd
