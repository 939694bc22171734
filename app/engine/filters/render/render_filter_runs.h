// The run bindings of the render family: Clouds, Difference Clouds, Fibers and Lens Flare.
#pragma once

namespace vd {

// A Fibers slider value (1..64) in the generator's unit range: (x - 1) / 63, clamped to 0..1.
double fibersUnit(double x);
// Lens Flare's brightness percentage as the generator's brightness: percent / 125.
double lensFlareBrightness(double percent);

// Binds the four filters' runs under their ids.
void bindRenderFilterRuns();

}  // namespace vd
