// The run bindings of the blur family: stored values turned into pixel units for Average, Blur,
// Blur More, Box Blur, Gaussian Blur, Motion Blur, Radial Blur, Smart Blur and Surface Blur.
#pragma once

namespace vd {

// Binds the nine filters' runs under their ids.
void bindBlurFilterRuns();

}  // namespace vd
