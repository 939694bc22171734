// Puts the compositor into the process: the flatten's painting passes paint through it, the CPU
// pixel loops of its extended blends and dissolve are registered and loaded, and exports wait for
// the dissolve noise.
#pragma once

namespace vd {

// Installs the compositor as the flatten's layer painter; logs a pixel program that fails to load
// (those layers then paint plainly). Calling it again changes nothing. UI thread.
void installLayerCompositor();

}  // namespace vd
