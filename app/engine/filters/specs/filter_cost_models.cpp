#include "engine/filters/specs/filter_cost_models.h"

#include "engine/filters/specs/blur_gallery_filter_specs.h"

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

// The canvas kernel up to a deviation of 32 pixels, the reduced blur above it.
double gaussianCost(double sigma) {
    if (!(sigma > 0.01)) return kCopy;
    return sigma <= 32 ? 10 + 1.5 * sigma : 45;
}

// The two-tap passes the directional blurs take to average a path of extent pixels with samples
// at most maxStep apart.
int twoTapPasses(double extent, double maxStep) {
    if (!(extent >= 0.5)) return 0;
    return int(std::clamp(std::ceil(std::log2(extent / maxStep)), 1.0, 14.0));
}

double motionCost(double distance) {
    if (!(distance >= 1)) return kCopy;
    return 80 + 140 * twoTapPasses(distance, 1);
}

// Smart Blur's grid of (2 half + 1)^2 bilinear taps: each tested against the threshold unless
// every colour passes (Smart Sharpen's lens removal), each dearer the farther apart they lie.
double smartBlurCost(const std::string& quality, bool everyColour, double radius, bool edgePass) {
    const int half = quality == "low" ? 2 : quality == "high" ? 4 : 3;
    const double taps = (2 * half + 1) * (2 * half + 1) - 1;
    const double spread = 1 + std::clamp(radius, 0.0, 100.0) / 200;
    return 150 + taps * (everyColour ? 9 : 15) * spread + (edgePass ? 150 : 0);
}

// Radii up to 5 visit each pixel of the window (as Surface Blur runs them); larger ones keep
// sliding histograms, whose upkeep grows slowly with the radius and the tent's width.
double surfaceCost(double radius, double threshold) {
    const double whole = std::max(1.0, std::round(radius));
    if (whole <= 5) return 100 + 10 * (2 * whole + 1) * (2 * whole + 1);
    return 2200 + 12 * whole + 2.5 * std::max(1.0, threshold);
}

double medianCost(double radius) {
    return 300 + 6.5 * std::max(1.0, std::round(radius));
}

// Spin sweeps the amount in degrees, zoom scales down to 1 - amount / 200; the path is longest at
// the corner farthest from the centre, at most the diagonal away.
double radialCost(const FilterValues& values, QSize image) {
    const double amount = values.number("amount");
    if (!(amount >= 0.01)) return kCopy;
    const std::string& quality = values.choice("quality");
    if (quality == "draft") return 800;
    const double span =
        values.choice("method") == "zoom" ? std::abs(std::log(1 - amount / 200)) : amount * std::numbers::pi / 180;
    const double reach = std::hypot(image.width(), image.height());
    return 100 + 180 * twoTapPasses(span * reach, quality == "best" ? 0.5 : 2);
}

double galleryCost(const FilterValues& values) {
    const double taps = values.flag("high_quality") ? 64 : 32;
    double cost = 50;
    for (const BlurPin& pin : enabledGalleryPins(values)) {
        if (pin.kind() == BlurPinKind::spin) {
            cost += 600;
            continue;
        }
        cost += 100 + 30 * taps;
        if (values.number("bokeh") > 0) cost += 40 * values.number("bokeh");
    }
    if (values.number("noise_amount") > 0) cost += 700;
    return cost;
}

// Each whole radius a fractional one blends runs on rows twice the band's (its reach above and
// below); a round shape takes a pass a pixel of radius up to 16, then a square and two diagonals.
FilterCost minMaxCost() {
    return [](const FilterValues& values, QSize, double pixelsPerUnit) {
        const bool round = values.choice("preserve") == "roundness";
        const double radius = pixelsOf(values, "radius", pixelsPerUnit);
        const double whole = std::floor(radius);
        const auto shape = [round](double n) { return round ? 50 + 40 * std::min(n, 16.0) + (n > 16 ? 300 : 0) : 20; };
        return 2 * (shape(whole) + (radius - whole > 0.000001 ? shape(whole + 1) : 0));
    };
}

double smartSharpenCost(const FilterValues& values, double pixelsPerUnit) {
    const std::string& remove = values.choice("remove");
    const double radius = pixelsOf(values, "radius", pixelsPerUnit);
    double cost = 300;
    if (remove == "lens")
        cost += smartBlurCost("high", true, 2 * radius, false);
    else if (remove == "motion")
        cost += motionCost(std::sqrt(12.0) * radius);
    else
        cost += gaussianCost(radius);
    for (const std::string tone : {"shadow", "highlight"})
        if (values.number(tone + "_fade") > 0 && values.number(tone + "_tonal_width") > 0)
            cost += gaussianCost(pixelsOf(values, tone + "_radius", pixelsPerUnit));
    return cost;
}

double reduceNoiseCost(const FilterValues& values) {
    double cost = 350 + 110 * values.number("strength");
    if (values.choice("mode") == "advanced")
        for (const std::string channel : {"red", "green", "blue"}) cost += 40 * values.number(channel + "_strength");
    return cost;
}

std::map<std::string, FilterCost, std::less<>> costModels() {
    std::map<std::string, FilterCost, std::less<>> models = {
        {"average", flat(30)},
        {"blur", flat(300)},
        {"blur_more", flat(850)},
        {"box_blur", flat(50)},
        {"gaussian_blur",
         [](const FilterValues& v, QSize, double p) { return gaussianCost(pixelsOf(v, "radius", p)); }},
        {"motion_blur", [](const FilterValues& v, QSize, double p) { return motionCost(pixelsOf(v, "distance", p)); }},
        {"radial_blur", [](const FilterValues& v, QSize image, double) { return radialCost(v, image); }},
        {"smart_blur",
         [](const FilterValues& v, QSize, double p) {
             return smartBlurCost(v.choice("quality"), false, pixelsOf(v, "radius", p), v.choice("mode") != "normal");
         }},
        {"surface_blur", [](const FilterValues& v, QSize,
                            double p) { return surfaceCost(pixelsOf(v, "radius", p), v.number("threshold")); }},
        {"blur_gallery", [](const FilterValues& v, QSize, double) { return galleryCost(v); }},
        {"sharpen",
         [](const FilterValues& v, QSize, double p) { return 120 + gaussianCost(pixelsOf(v, "radius", p)); }},
        {"sharpen_basic", flat(350)},
        {"sharpen_edges", flat(450)},
        {"sharpen_more", flat(450)},
        {"smart_sharpen", [](const FilterValues& v, QSize, double p) { return smartSharpenCost(v, p); }},
        {"noise", flat(230)},
        {"despeckle", [](const FilterValues&, QSize, double p) { return surfaceCost(2 * p, 12); }},
        {"dust_and_scratches",
         [](const FilterValues& v, QSize, double p) { return medianCost(pixelsOf(v, "radius", p)); }},
        {"median", [](const FilterValues& v, QSize, double p) { return medianCost(pixelsOf(v, "radius", p)); }},
        {"reduce_noise", [](const FilterValues& v, QSize, double) { return reduceNoiseCost(v); }},
        {"displace", flat(300)},
        {"polar_coordinates", flat(200)},
        {"zigzag", flat(200)},
        {"spherize", flat(200)},
        {"pinch", flat(200)},
        {"twirl", flat(200)},
        {"shear", flat(250)},
        {"wave", flat(300)},
        {"ripple", flat(300)},
        {"color_halftone", flat(900)},
        {"crystallize", [](const FilterValues& v, QSize, double p) { return 110 + 0.15 * pixelsOf(v, "cell", p); }},
        {"facet", flat(200)},
        {"fragment", flat(50)},
        {"mezzotint", flat(50)},
        {"mosaic", flat(10)},
        {"pointillize", [](const FilterValues& v, QSize, double p) { return 400 + 0.5 * pixelsOf(v, "cell", p); }},
        {"diffuse", flat(150)},
        {"emboss", flat(180)},
        // Small blocks: many faces to draw for each pixel.
        {"extrude",
         [](const FilterValues& v, QSize, double p) {
             const double side = std::max(1.0, pixelsOf(v, "size", p));
             return 60 + 2500 / (side * side);
         }},
        {"find_edges", flat(150)},
        {"oil_paint", flat(1500)},
        {"solarize", flat(35)},
        {"tiles", flat(35)},
        {"trace_contour", flat(90)},
        {"wind", flat(70)},
        {"clouds", flat(500)},
        {"difference_clouds", flat(500)},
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
        {"distort", flat(130)},
        {"stylize", flat(170)},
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
