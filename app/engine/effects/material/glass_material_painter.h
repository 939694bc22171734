// The glass finish: the backdrop under the body seen through it, blurred and, when refractive or
// frosted, bent by the glass programs; then a tint, a grain and (unless a program drew its own)
// a bright rim. Without a usable backdrop the glass is its tint (at least 0.18), grain and rim.
#pragma once

#include <memory>

#include "engine/effects/material/material_body.h"

namespace vd {

class Canvas;
struct EffectBackdrop;
struct GlassMaterial;

// The figures the glass's fields decide.
struct GlassFinish {
    double blurSigma = 0;      // raster pixels
    double tintAlpha = 0;      // of the tint colour's own colour
    double rimWidth = 0;       // of the painted rim, raster pixels
    double refractionRim = 0;  // of the refraction program's rim, raster pixels
    double frostGrainPx = 1;   // the frost and grain cell, 1..12 raster pixels
    double liquidReach = 0;    // the liquid program's surface reach, 0..1
};

GlassFinish glassFinishFor(const GlassMaterial& glass, bool hasBackdrop);

// The "glass_liquid" preset selects the liquid optics.
bool usesLiquidOptics(const GlassMaterial& glass);

// True when the backdrop can be mapped onto the body: an image and both world rectangles of
// positive size, and a body of positive size.
bool backdropUsable(const EffectBackdrop* backdrop, const QRectF& bodyRect);

// noise: the frost noise texture, none while it is not made.
void paintGlass(Canvas& canvas, const GlassMaterial& glass, const MaterialBody& body, const EffectBackdrop* backdrop,
                bool glyphSurface, const std::shared_ptr<const QImage>& noise);

}  // namespace vd
