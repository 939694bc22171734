// The run bindings of the distort family: stored values turned into pixel units for Displace,
// Ripple, Wave, Shear, Twirl, Pinch, Spherize, ZigZag and Polar Coordinates.
#pragma once

namespace vd {

// ZigZag's amplitude in pixels: amount x 0.004 of the content's shorter side in pixels.
double zigzagAmplitude(double amount, double shorterSidePixels);

// Binds the nine filters' runs under their ids.
void bindDistortFilterRuns();

}  // namespace vd
