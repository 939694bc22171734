/*
 * Declares three filters, pixelate, distort and stylize, through the shared parameter builders and
 * clears the listed flag on each. Distort and stylize each hold two effects behind a type choice,
 * which also decides which sliders show. legacyFilterSpecs builds the three at its first call and
 * hands out the same vector from then on.
 */
#include "engine/filters/specs/legacy_filter_specs.h"

#include "engine/filters/specs/param_builders.h"

namespace vd {

using namespace filter_specs;

namespace {

FilterSpec pixelateSpec() {
    FilterSpec spec =
        declaration("pixelate", "Pixelate", true, FullResPreview{},
                    {slider("cell", tr("Cell size"), {2, 200, 16, 16, ParamUnit::pixels, 0})}, noSupport());
    // declaration takes no argument for listed, so the flag is cleared on the finished spec.
    spec.listed = false;
    return spec;
}

FilterSpec distortSpec() {
    // The conditions compare against the wire values of type, so renaming an option means changing
    // its whenChoice too. With wave, amplitude and wavelength show; with pinch, only amount does.
    FilterSpec spec =
        declaration("distort", "Distort", true, FullResPreview{},
                    {
                        choice("type", tr("Type"), {{"wave", "Wave"}, {"pinch", "Pinch / Spherize"}}, "wave"),
                        shownWhen(slider("amplitude", tr("Amplitude"), {0, 100, 12, 0, ParamUnit::pixels, 0}),
                                  whenChoice("type", "wave")),
                        shownWhen(slider("wavelength", tr("Wavelength"), {10, 400, 80, 80, ParamUnit::pixels, 0}),
                                  whenChoice("type", "wave")),
                        shownWhen(slider("amount", tr("Amount"), {-100, 100, 50, 0, ParamUnit::percent, 0}),
                                  whenChoice("type", "pinch")),
                    },
                    noSupport());
    spec.listed = false;
    return spec;
}

FilterSpec stylizeSpec() {
    // Each type has a slider under its own key, strength for find_edges and amount for emboss,
    // although both run 0..200 and start at 100.
    FilterSpec spec =
        declaration("stylize", "Stylize", true, FullResPreview{},
                    {
                        choice("type", tr("Type"), {{"find_edges", "Find Edges"}, {"emboss", "Emboss"}}, "find_edges"),
                        shownWhen(slider("strength", tr("Strength"), {0, 200, 100, 100, ParamUnit::percent, 0}),
                                  whenChoice("type", "find_edges")),
                        shownWhen(slider("amount", tr("Amount"), {0, 200, 100, 100, ParamUnit::percent, 0}),
                                  whenChoice("type", "emboss")),
                    },
                    constantSupport(2));
    spec.listed = false;
    return spec;
}

}  // namespace

const std::vector<FilterSpec>& legacyFilterSpecs() {
    static const std::vector<FilterSpec> specs = {pixelateSpec(), distortSpec(), stylizeSpec()};
    return specs;
}

}  // namespace vd
