/*
 * Declares the filters that draw content of their own: two kinds of clouds, fibers and a lens
 * flare. All go through renderSpec, which fixes the support and leaves dialog and preview to each
 * filter. The clouds and fibers share the same seed and colour parameters, and renderFilterSpecs
 * builds the list once, at its first call.
 */
#include "engine/filters/specs/render_filter_specs.h"

#include "engine/filters/specs/param_builders.h"

namespace vd {

using namespace filter_specs;

namespace {

// Carries a fixed initial colour as well as a source, as the background below does; the lens
// flare's colour names no source.
FilterParamSpec foregroundParam() {
    return color("foreground", tr("Foreground"), 0xFF000000u, FilterColorSource::foreground);
}

FilterParamSpec backgroundParam() {
    return color("background", tr("Background"), 0xFFFFFFFFu, FilterColorSource::background);
}

// Render filters draw inside the layer's frame and need no margin around it.
FilterSpec renderSpec(std::string id, std::string title, bool hasDialog, PreviewPolicy preview,
                      std::vector<FilterParamSpec> params) {
    return declaration(std::move(id), std::move(title), hasDialog, preview, std::move(params), noSupport());
}

}  // namespace

// Both cloud filters take a seed and two colours although they have no dialog. The flare's center
// passes false to override the default of point, which is movable on the canvas.
const std::vector<FilterSpec>& renderFilterSpecs() {
    static const std::vector<FilterSpec> specs = {
        renderSpec("clouds", "Clouds", false, FullResPreview{}, {seedParam(), foregroundParam(), backgroundParam()}),
        renderSpec("difference_clouds", "Difference Clouds", false, FullResPreview{},
                   {seedParam(), foregroundParam(), backgroundParam()}),
        renderSpec("fibers", "Fibers", true, FullResPreview{},
                   {
                       withTooltip(slider("variance", tr("Variance"), {1, 64, 16, 16, ParamUnit::plain, 0}),
                                   tr("How much the fibre tones vary")),
                       withTooltip(slider("strength", tr("Strength"), {1, 64, 4, 4, ParamUnit::plain, 0}),
                                   tr("Higher makes longer, smoother fibres")),
                       foregroundParam(),
                       backgroundParam(),
                       seedParam(),
                   }),
        renderSpec("lens_flare", "Lens Flare", true, AutoPreview{},
                   {
                       point("center", tr("Center"), 0.35, 0.35, false),
                       slider("brightness", tr("Brightness"), {10, 300, 100, 100, ParamUnit::percent, 0}),
                       color("color", tr("Color"), 0xFFFFF0D0u),
                   }),
    };
    return specs;
}

}  // namespace vd
