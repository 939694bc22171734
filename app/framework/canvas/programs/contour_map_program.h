// The contour-map program: turns an amount image (grey: a blurred coverage) into a glow mask whose
// alpha is the glow's strength, through the range and an optional 256-entry contour table.
//
// Uniforms: 0, 1 the amount image's width and height; 2 the direction, 0 when the amount is read
// inward from the edge (strength 1 - amount), 1 otherwise (strength = amount); 3 the range (0.5
// neutral; smaller ranges reach full strength sooner); 4 1 when sampler 1 is a contour table;
// 5 1 to invert the strength. Samplers: 0 the amount image, 1 the 256 x 1 table (its red).
#pragma once

namespace vd {

struct FragmentProgram;

inline constexpr int kContourMapUniformCount = 6;

FragmentProgram contourMapProgram();

namespace contour_map {

// The strength of one pixel: the program's maths for an amount and a table entry lookup.
float strength(float amount, bool fromEdge, float range, const float* table256, bool invert);

}  // namespace contour_map
}  // namespace vd
