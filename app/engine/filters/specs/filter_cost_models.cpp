#include "engine/filters/specs/filter_cost_models.h"

#include "engine/filters/noise/reduce_noise.h"
#include "engine/filters/specs/blur_gallery_filter_specs.h"
#include "engine/filters/stylize/oil_paint.h"
#include "framework/canvas/kernels/cpu_dispatch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

namespace vd {

namespace {

// What a run that only copies its image costs.
constexpr double kCopy = 3;

FilterCost flat(double nanoseconds) {
    return [nanoseconds](const FilterValues&, QSize, double) { return nanoseconds; };
}

// A length parameter in image pixels.
double pixelsOf(const FilterValues& values, std::string_view key, double pixelsPerUnit) {
    return std::max(0.0, values.number(key) * pixelsPerUnit);
}

// The canvas kernel up to a deviation of 32 pixels, whose taps grow with it, the reduced blur
// above it.
double gaussianCost(double sigma) {
    if (!(sigma > 0.01)) return kCopy;
    return sigma <= 32 ? 15 + 6.5 * sigma : 100;
}

// The two-tap passes the directional blurs take to average a path of extent pixels with samples
// at most maxStep apart.
int twoTapPasses(double extent, double maxStep) {
    if (!(extent >= 0.5)) return 0;
    return int(std::clamp(std::ceil(std::log2(extent / maxStep)), 1.0, 14.0));
}

// Each pass two bilinear reads a value on vector lanes, the passes drawn band by band (a path
// across the rows dearer than one along them).
double motionCost(double distance) {
    if (!(distance >= 1)) return kCopy;
    return 30 + 20 * twoTapPasses(distance, 1);
}

// Smart Blur's grid of (2 half + 1)^2 bilinear taps. Taps a whole number of pixels apart, up to
// 16, run on AVX2's lanes a grid row's eight at a time, dearer the farther apart the rows lie;
// any other grid, and every grid on a processor without AVX2, reads each tap on its own, each
// dearer the farther apart they lie.
double smartBlurCost(const std::string& quality, double radius, bool edgePass) {
    const int half = quality == "low" ? 2 : quality == "high" ? 4 : 3;
    const double edge = edgePass ? 150 : 0;
    const float step = float(std::max(0.0, radius)) / float(half);
    if (kernels::useAvx2() && step >= 1 && step <= 16 && std::floor(step) == step) {
        const double chunkRows = (2 * half + 1) * std::ceil((2 * half + 1) / 8.0);
        return 1.6 * (90 + chunkRows * 16 * (1 + 0.25 * std::log2(step) + step / 20)) + edge;
    }
    const double taps = (2 * half + 1) * (2 * half + 1) - 1;
    const double spread = 1 + std::clamp(radius, 0.0, 100.0) / 120;
    return 150 + taps * 15 * spread + edge;
}

// Surface Blur's work on one colour channel (its alpha and levels read once for all three):
// radii up to 2 visit each pixel of the window; larger ones slide a histogram of every level,
// whatever the radius, and weigh the tent's 2 t - 1 levels around each pixel's own that lie
// within the 256 levels, in lanes of eight, in 64 bits once a window's sums outgrow 32.
double surfaceChannelCost(double radius, double threshold) {
    const double whole = std::max(1.0, std::round(radius)), t = std::clamp(std::round(threshold), 1.0, 255.0);
    if (whole <= 2) return 40 + 4 * (2 * whole + 1) * (2 * whole + 1);
    const double lanes = std::min(std::ceil((2 * t - 1) / 8) * 8, 256.0);
    const double total = (2 * whole + 1) * (2 * whole + 1) * 255;
    const bool wide = total * t * std::max(1.0, t / 4) > 2147483647.0;
    return (80 + 0.9 * lanes) * (wide ? 1.25 : 1);
}

double surfaceCost(double radius, double threshold) {
    return 30 + 3 * surfaceChannelCost(radius, threshold);
}

// Windows up to 5 x 5 through comparator networks on byte lanes; wider ones slide histograms.
double medianCost(double radius) {
    const double whole = std::max(1.0, std::round(radius));
    return whole <= 2 ? 30 : 360 + 6.5 * whole;
}

// Spin sweeps the amount in degrees, zoom scales down to 1 - amount / 200; the path is longest at
// the corner farthest from the centre, at most the diagonal away.
double radialCost(const FilterValues& values, QSize image) {
    const double amount = values.number("amount");
    if (!(amount >= 0.01)) return kCopy;
    const std::string& quality = values.choice("quality");
    if (quality == "draft") return 900;
    const bool zoom = values.choice("method") == "zoom";
    const double span = zoom ? std::abs(std::log(1 - amount / 200)) : amount * std::numbers::pi / 180;
    const double reach = std::hypot(image.width(), image.height());
    // Each pass a band kernel of two turned bilinear reads a pixel; a zoom's outer taps fall
    // beyond the picture more often, where reads are clamped.
    return 30 + (zoom ? 55 : 45) * twoTapPasses(span * reach, quality == "best" ? 0.5 : 2);
}

// Bokeh's peaks found over every pixel, then at most 20000 discs (the gallery's cap, which this
// module cannot include) of the pin's blur radius, each a pair of arc integrals a row and a few at
// each pixel its edge crosses, then its pixels' light.
double bokehCost(double radius, QSize image) {
    const double pixels = std::max(1.0, double(image.width()) * image.height());
    const double discs = std::min(20000.0, pixels);
    return 60 + discs * (800 * radius + 3 * std::numbers::pi * radius * radius) / pixels;
}

double galleryCost(const FilterValues& values, QSize image, double pixelsPerUnit) {
    const double taps = values.flag("high_quality") ? 64 : 32;
    double cost = 50;
    for (const BlurPin& pin : enabledGalleryPins(values)) {
        if (pin.kind() == BlurPinKind::spin) {
            cost += 600;
            continue;
        }
        // The pyramid, then a quarter of the taps read from two of its levels each.
        cost += 150 + 8 * taps;
        if (values.number("bokeh") > 0) cost += bokehCost(std::max(1.0, pin.blur() * pixelsPerUnit), image);
    }
    if (values.number("noise_amount") > 0) cost += 700;
    return cost;
}

// Each whole radius a fractional one blends (byte by byte) runs on rows twice the band's (its
// reach above and below); a round shape takes the disc's row extremes and a vector fold of its
// rows, both growing with the radius up to 16, then a square and two diagonals.
FilterCost minMaxCost() {
    return [](const FilterValues& values, QSize, double pixelsPerUnit) {
        const bool round = values.choice("preserve") == "roundness";
        const double radius = pixelsOf(values, "radius", pixelsPerUnit);
        const double whole = std::floor(radius);
        const auto shape = [round](double n) { return round ? 4 + 0.5 * std::min(n, 16.0) + (n > 16 ? 190 : 0) : 20; };
        const bool blends = radius - whole > 0.000001;
        return 2 * (shape(whole) + (blends ? shape(whole + 1) : 0)) + (blends ? 25 : 0);
    };
}

double smartSharpenCost(const FilterValues& values, double pixelsPerUnit) {
    const std::string& remove = values.choice("remove");
    const double radius = pixelsOf(values, "radius", pixelsPerUnit);
    double cost = 300;
    // The lens's grid, which stays put and passes every colour, sums in two passes of a few
    // texels each, a little dearer as its rows spread.
    if (remove == "lens")
        cost += 120 + 0.25 * 2 * radius;
    else if (remove == "motion")
        cost += motionCost(std::sqrt(12.0) * radius);
    else
        cost += gaussianCost(radius);
    for (const std::string tone : {"shadow", "highlight"})
        if (values.number(tone + "_fade") > 0 && values.number(tone + "_tonal_width") > 0)
            cost += gaussianCost(pixelsOf(values, tone + "_radius", pixelsPerUnit));
    return cost;
}

// Reduce Noise's passes as it runs them: Surface Blur's work on one channel for each channel of
// the advanced mode and for the luminance, then the finish's three box passes each way over each
// plane it blurs (the colour differences' two and their shared weight, the luminance and its
// weight for the sharpening), on rows three radii beyond their band.
double reduceNoiseCost(const FilterValues& values, double pixelsPerUnit) {
    const auto smoothing = [pixelsPerUnit](double strength, double preserve) {
        const int threshold = reduceNoiseThreshold(strength, preserve / 100);
        if (!(strength > 0) || threshold <= 0) return 0.0;
        return surfaceChannelCost(std::max(1.0, std::round(reduceNoiseRadius(strength) * pixelsPerUnit)), threshold);
    };
    double cost = 30;
    if (values.flag("remove_jpeg_artifact") && pixelsPerUnit >= 0.999) cost += 60;
    if (values.choice("mode") == "advanced")
        for (const std::string channel : {"red", "green", "blue"})
            cost += smoothing(values.number(channel + "_strength"), values.number(channel + "_preserve_details"));
    const double luminance = smoothing(values.number("strength"), values.number("preserve_details"));
    if (luminance > 0) cost += 30 + luminance;
    const double chroma = std::round(values.number("reduce_color_noise") / 100 * 6 * pixelsPerUnit);
    const bool sharpen = values.number("sharpen_details") > 0;
    if (chroma > 0 || sharpen) {
        const double halo = std::max(chroma, sharpen ? std::max(1.0, std::round(pixelsPerUnit)) : 0.0) * 3 + 1;
        cost += 30 + 30 * ((chroma > 0 ? 3 : 0) + (sharpen ? 2 : 0)) + 3 * halo;
    }
    return cost;
}

// The strokes and the paint's body cost the same at any values, on eight vector lanes, or four
// where the processor has no AVX2; the flow field is worked on the picture reduced to
// kOilFlowSide, its structure tensor blurred over three deviations of the brush each way.
double oilPaintCost(const FilterValues& values, QSize image, double pixelsPerUnit) {
    const double longer = std::max({image.width(), image.height(), 1});
    const double reduced = std::min(1.0, kOilFlowSide / longer);
    const double brush = std::max(0.5, (2 * values.number("scale") + 2) * pixelsPerUnit);
    const double taps = 2 * std::max(1.0, std::ceil(3 * std::max(0.5, brush * reduced))) + 1;
    return (kernels::useAvx2() ? 479 : 1600) + reduced * reduced * (200 + 6 * taps);
}

std::map<std::string, FilterCost, std::less<>> costModels() {
    std::map<std::string, FilterCost, std::less<>> models = {
        {"average", flat(30)},
        {"blur", flat(20)},
        {"blur_more", flat(25)},
        {"box_blur", flat(50)},
        {"gaussian_blur",
         [](const FilterValues& v, QSize, double p) { return gaussianCost(pixelsOf(v, "radius", p)); }},
        {"motion_blur", [](const FilterValues& v, QSize, double p) { return motionCost(pixelsOf(v, "distance", p)); }},
        {"radial_blur", [](const FilterValues& v, QSize image, double) { return radialCost(v, image); }},
        {"smart_blur",
         [](const FilterValues& v, QSize, double p) {
             return smartBlurCost(v.choice("quality"), pixelsOf(v, "radius", p), v.choice("mode") != "normal");
         }},
        {"surface_blur", [](const FilterValues& v, QSize,
                            double p) { return surfaceCost(pixelsOf(v, "radius", p), v.number("threshold")); }},
        {"blur_gallery", [](const FilterValues& v, QSize image, double p) { return galleryCost(v, image, p); }},
        {"sharpen",
         [](const FilterValues& v, QSize, double p) { return 120 + gaussianCost(pixelsOf(v, "radius", p)); }},
        {"sharpen_basic", flat(20)},
        {"sharpen_edges", flat(20)},
        {"sharpen_more", flat(20)},
        {"smart_sharpen", [](const FilterValues& v, QSize, double p) { return smartSharpenCost(v, p); }},
        {"noise", flat(230)},
        {"despeckle", [](const FilterValues&, QSize, double p) { return surfaceCost(2 * p, 12); }},
        {"dust_and_scratches",
         [](const FilterValues& v, QSize, double p) { return medianCost(pixelsOf(v, "radius", p)); }},
        {"median", [](const FilterValues& v, QSize, double p) { return medianCost(pixelsOf(v, "radius", p)); }},
        {"reduce_noise", [](const FilterValues& v, QSize, double p) { return reduceNoiseCost(v, p); }},
        // A map that throws each pixel's read anywhere in the picture misses the caches at every one.
        {"displace", flat(160)},
        {"polar_coordinates", flat(40)},
        {"zigzag", flat(30)},
        {"spherize", flat(20)},
        {"pinch", flat(25)},
        {"twirl", flat(25)},
        {"shear", flat(15)},
        {"wave", flat(120)},
        {"ripple", flat(40)},
        {"color_halftone", flat(450)},
        {"crystallize", [](const FilterValues& v, QSize, double p) { return 170 + 0.15 * pixelsOf(v, "cell", p); }},
        {"facet", flat(340)},
        {"fragment", flat(50)},
        {"mezzotint", flat(85)},
        {"mosaic", flat(25)},
        {"pointillize", [](const FilterValues& v, QSize, double p) { return 420 + 0.5 * pixelsOf(v, "cell", p); }},
        {"diffuse", flat(150)},
        {"emboss", flat(200)},
        // Small blocks: many faces to draw for each pixel.
        {"extrude",
         [](const FilterValues& v, QSize, double p) {
             const double side = std::max(1.0, pixelsOf(v, "size", p));
             return 80 + 2500 / (side * side);
         }},
        {"find_edges", flat(200)},
        {"oil_paint", [](const FilterValues& v, QSize image, double p) { return oilPaintCost(v, image, p); }},
        {"solarize", flat(35)},
        {"tiles", flat(45)},
        {"trace_contour", flat(90)},
        {"wind", flat(70)},
        {"clouds", flat(200)},
        {"difference_clouds", flat(200)},
        {"fibers", flat(250)},
        {"lens_flare", flat(400)},
        {"custom", flat(300)},
        {"high_pass",
         [](const FilterValues& v, QSize, double p) { return 100 + gaussianCost(pixelsOf(v, "radius", p)); }},
        {"hsb_hsl", flat(70)},
        {"maximum", minMaxCost()},
        {"minimum", minMaxCost()},
        {"offset", flat(15)},
        {"pixelate", flat(20)},
        {"distort", flat(220)},
        {"stylize", flat(260)},
    };
    return models;
}

}  // namespace

FilterCost filterCostModel(std::string_view id) {
    static const std::map<std::string, FilterCost, std::less<>> models = costModels();
    const auto found = models.find(id);
    return found == models.end() ? FilterCost() : found->second;
}

}  // namespace vd
