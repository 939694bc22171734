// The run bindings of the noise family: stored values turned into pixel units for Add Noise,
// Reduce Noise, Despeckle, Dust & Scratches and Median.
#pragma once

namespace vd {

// Binds the five filters' runs under their ids.
void bindNoiseFilterRuns();

}  // namespace vd
