// HSB/HSL: a pixel's channels read in one order (RGB, HSB or HSL) and written in another, in
// straight colour with the alpha kept.
#pragma once

#include "framework/async/task.h"
#include "engine/filters/engine/band_slice.h"

#include <QImage>

#include <array>
#include <cstdint>

namespace vd {

struct FilterRunContext;

enum class HsbHslMode { rgb, hsb, hsl };

Task<QImage> hsbHsl(QImage image, HsbHslMode input, HsbHslMode output, const FilterRunContext& context);
// Writes the band's rows at into.
void hsbHslBand(const BandSlice& slice, std::uint8_t* into, HsbHslMode input, HsbHslMode output);

// Channels in 0..1.
std::array<double, 3> rgbToHsl(double r, double g, double b);
std::array<double, 3> rgbToHsb(double r, double g, double b);

}  // namespace vd
