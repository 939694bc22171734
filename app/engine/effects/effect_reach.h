// How far a layer's enabled effects paint beyond its paint bounds, in the units of the lengths
// they are given (document units, or raster pixels for scaled effects). There is one reach: the
// layer model asks for it through the provider installed at start-up.
#pragma once

#include "layers/effects/layer_effect.h"

#include <vector>

namespace vd {

// The largest outward reach of the enabled effects of a body of this height and width.
double effectReach(const std::vector<LayerEffect>& effects, double height, double width);
// The largest outward reach of the enabled strokes alone; 0 without one.
double outwardStrokeReach(const std::vector<LayerEffect>& effects);
// offset + width x (0 inside, 1 outside, 0.5 centre).
double strokeReach(const StrokeEffect& stroke);
// The width of a bevel's band outside the body.
double bevelOutwardBand(const BevelEmbossEffect& bevel, double strokeReach);
double bevelReach(const BevelEmbossEffect& bevel, const std::vector<LayerEffect>& effects);
double reflectionAboveWaterHeight(double waterline, double height);
double reflectionReach(const ReflectionEffect& reflection, double height, double width);

}  // namespace vd
