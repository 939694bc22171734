/*
 * Declares the Blur Gallery filter and works out which of its pins count and how far they reach. A
 * pin takes part only while the toggle of its kind is on; enabledGalleryPins applies that rule for
 * the cross-check, the support and the cost model alike, so the three agree on the pins. The spec
 * holds blurGallerySupport as its support function, which reads the current values on each call.
 */
#include "engine/filters/specs/blur_gallery_filter_specs.h"

#include "engine/filters/specs/param_builders.h"

#include <cmath>

namespace vd {

using namespace filter_specs;

namespace {

// The token of a pin kind doubles as the key of its toggle, so the toggles in the spec must be
// named exactly as blurPinKindToken spells the kinds. A new kind needs a toggle under its own
// token.
std::string_view toggleKeyOf(BlurPinKind kind) {
    return blurPinKindToken(kind);
}

FilterParamSpec percentSlider(std::string key, std::string label, double initial) {
    return slider(std::move(key), std::move(label), {0, 100, initial, initial, ParamUnit::percent, 0});
}

FilterSpec blurGallerySpec() {
    // Shared by the size and roughness sliders, which apply to grain alone. As "grain" is also the
    // initial noise type, both are shown at the start.
    const ParamVisibility grain = whenChoice("noise_type", "grain");
    FilterSpec spec = declaration(
        "blur_gallery", "Blur Gallery", true, AutoPreview{},
        {
            FilterParamSpec{"pins", tr("Pins"), {}, {}, {}, {}, BlurPinsParam{8, BlurPinKind::iris}},
            toggle("iris", "Iris Blur", true),
            toggle("tilt", "Tilt-Shift", true),
            toggle("spin", "Spin Blur", true),
            withTooltip(withGroup(percentSlider("bokeh", "Bokeh", 0), "Effects"),
                        tr("Bright spots grow into discs of light")),
            withGroup(percentSlider("bokeh_color", "Bokeh Color", 0), "Effects"),
            withGroup(
                choice("noise_type", tr("Type"),
                       {{"uniform", tr("Uniform")}, {"gaussian", tr("Gaussian")}, {"grain", tr("Grain")}}, "grain"),
                "Noise"),
            withGroup(percentSlider("noise_amount", tr("Amount"), 0), "Noise"),
            shownWhen(withGroup(percentSlider("noise_size", tr("Size"), 25), "Noise"), grain),
            shownWhen(withGroup(percentSlider("noise_roughness", tr("Roughness"), 50), "Noise"), grain),
            withGroup(percentSlider("noise_color", tr("Color"), 0), "Noise"),
            withGroup(percentSlider("noise_highlights", tr("Highlights"), 100), "Noise"),
            seedParam(),
            toggle("high_quality", tr("High Quality"), false),
        },
        blurGallerySupport);
    // Pins that are present but switched off count as missing: a single iris pin with "iris" off
    // gives the message, just as an empty list does.
    spec.crossCheck = [](const FilterValues& values) -> std::optional<std::string> {
        if (enabledGalleryPins(values).empty()) return std::string("Add a blur pin first");
        return std::nullopt;
    };
    return spec;
}

}  // namespace

std::vector<BlurPin> enabledGalleryPins(const FilterValues& values) {
    std::vector<BlurPin> enabled;
    // Matching pins are copied, so the result does not depend on the lifetime of values.
    for (const BlurPin& pin : values.blurPins("pins"))
        if (values.flag(toggleKeyOf(pin.kind()))) enabled.push_back(pin);
    return enabled;
}

std::optional<double> blurGallerySupport(const FilterValues& values) {
    // Reaches add up instead of the largest winning: an iris pin of blur 10 and a tilt pin of blur
    // 10 with distortion -0.5 give 10 + 10 x 1.5 + 2 = 27. Blur is used as stored, without the
    // pixelsPerUnit factor that galleryCost applies.
    double sum = 0.0;
    for (const BlurPin& pin : enabledGalleryPins(values)) {
        switch (pin.kind()) {
            case BlurPinKind::iris:
                sum += pin.blur();
                break;
            case BlurPinKind::tilt:
                sum += pin.blur() * (std::fabs(pin.distortion()) + 1.0);
                break;
            case BlurPinKind::spin:
                // A spin turns pixels around its centre from anywhere on the layer.
                return std::nullopt;
        }
    }
    // With no pin enabled the result is 2, not nullopt, which is kept for spin.
    return sum + 2.0;
}

const std::vector<FilterSpec>& blurGalleryFilterSpecs() {
    static const std::vector<FilterSpec> specs = {blurGallerySpec()};
    return specs;
}

}  // namespace vd
