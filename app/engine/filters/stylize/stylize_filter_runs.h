// The run bindings of the stylize family: stored values turned into pixel units and layer
// origins for Diffuse, Emboss, Extrude, Find Edges, Oil Paint, Solarize, Tiles, Trace Contour and
// Wind.
#pragma once

namespace vd {

// Binds the nine filters' runs under their ids.
void bindStylizeFilterRuns();

}  // namespace vd
