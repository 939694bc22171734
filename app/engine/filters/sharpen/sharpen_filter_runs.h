// The run bindings of the sharpen family: stored values turned into pixel units for Unsharp Mask,
// Smart Sharpen, Sharpen, Sharpen More and Sharpen Edges.
#pragma once

namespace vd {

// Binds the five filters' runs under their ids.
void bindSharpenFilterRuns();

}  // namespace vd
