// Whether a compositor draws the desktop now: only then does a window with an alpha channel show
// what lies behind its see-through pixels rather than black.
#pragma once

namespace vd {

// True on Wayland, and on X when a client owns the screen's _NET_WM_CM_S<n> selection, as every
// X compositor does while it runs; false elsewhere (no display, offscreen).
bool desktopCompositorRuns();

}  // namespace vd
