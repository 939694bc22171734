/*
 * Checks the table of filter declarations: its ids and their order, its texts and flags, and the
 * support that it reports for given values. Support is how far around a pixel a filter reads, and
 * an empty optional means that no such number can be given. Tests take a spec from filterSpecById,
 * derive changed values from its defaults, and ask the spec for a support or a cross-check
 * message. The last test covers the separate table of run bindings, which a spec consults by id
 * only when it is run, so declarations can be used with nothing bound.
 */
#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/specs/blur_gallery_filter_specs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace vd {
namespace {

TEST(FilterRegistry, HoldsTheFiftyEightIdsInFamilyOrder) {
    // The order is part of the contract: the comparison below is of whole sequences, so moving an
    // entry fails just as a missing one does.
    const std::vector<std::string> expected = {
        "pixelate",
        "distort",
        "stylize",  // legacy
        "average",
        "blur",
        "blur_more",
        "box_blur",
        "gaussian_blur",
        "motion_blur",  // blur
        "radial_blur",
        "smart_blur",
        "surface_blur",  //
        "blur_gallery",  // Blur Gallery
        "sharpen_basic",
        "sharpen_edges",
        "sharpen_more",
        "smart_sharpen",
        "sharpen",  // sharpen
        "noise",
        "despeckle",
        "dust_and_scratches",
        "median",
        "reduce_noise",  // noise
        "displace",
        "ripple",
        "wave",
        "shear",
        "twirl",
        "pinch",
        "spherize",
        "zigzag",             // distort
        "polar_coordinates",  //
        "color_halftone",
        "crystallize",
        "facet",
        "fragment",
        "mezzotint",
        "mosaic",       // pixelate
        "pointillize",  //
        "diffuse",
        "emboss",
        "extrude",
        "find_edges",
        "oil_paint",
        "solarize",
        "tiles",  // stylize
        "trace_contour",
        "wind",  //
        "clouds",
        "difference_clouds",
        "fibers",
        "lens_flare",  // render
        "custom",
        "high_pass",
        "hsb_hsl",
        "maximum",
        "minimum",
        "offset",  // other
    };
    std::vector<std::string> ids;
    for (const FilterSpec& spec : filterSpecs()) ids.push_back(spec.id);
    EXPECT_EQ(ids.size(), 58u);
    EXPECT_EQ(ids, expected);
    // Catches an id that was entered twice in both the registry and the list above, which the
    // comparison alone would accept.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
}

TEST(FilterRegistry, LooksIdsUpExactly) {
    // Asking twice must give the same address, not just an equal spec, so callers can hold on to
    // the pointer.
    const FilterSpec* gaussian = filterSpecById("gaussian_blur");
    ASSERT_NE(gaussian, nullptr);
    EXPECT_EQ(gaussian->title, "Gaussian Blur");
    EXPECT_EQ(gaussian, filterSpecById("gaussian_blur"));  // built once
    // Case counts and nothing is normalised; unknown and empty ids give null instead of a fallback
    // spec.
    EXPECT_EQ(filterSpecById("Gaussian_Blur"), nullptr);
    EXPECT_EQ(filterSpecById(""), nullptr);
    EXPECT_EQ(filterSpecById("lens_blur"), nullptr);
    EXPECT_NE(filterSpecById("stylize"), nullptr);  // legacy ids are found like all others
}

TEST(FilterRegistry, DeclarationsCarryTheirTexts) {
    const FilterSpec& smartSharpen = *filterSpecById("smart_sharpen");
    EXPECT_EQ(smartSharpen.title, "Smart Sharpen");
    // The label "Fade" says little by itself; the group tells which tonal range it belongs to, so
    // both are checked.
    const FilterParamSpec* fade = smartSharpen.param("highlight_fade");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->label, "Fade");
    EXPECT_EQ(fade->group, "Highlights");
    EXPECT_EQ(smartSharpen.param("reduce_noise")->tooltip, "Reduce Noise");
    // as returns null when the parameter is of another kind, so this also checks that "remove" is
    // a choice. The options are then read by position, which fixes their order.
    const auto* remove = smartSharpen.param("remove")->as<ChoiceParam>();
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->options[1].label, "Lens Blur");
    const FilterParamSpec* blueDetails = filterSpecById("reduce_noise")->param("blue_preserve_details");
    ASSERT_NE(blueDetails, nullptr);
    EXPECT_EQ(blueDetails->groupTone, ParamGroupTone::blue);
    EXPECT_EQ(filterSpecById("fibers")->param("background")->as<ColorParam>()->source, FilterColorSource::background);
    EXPECT_FALSE(filterSpecById("lens_flare")->param("center")->as<PointParam>()->movableOnCanvas);
    EXPECT_EQ(std::get<AutoPreview>(filterSpecById("lens_flare")->preview).maxPixels, 4'000'000);
    // A 5 x 5 sharpening kernel: 5 in the centre and -1 at its four direct neighbours. The sum is
    // 5 - 4 = 1, so flat areas keep their brightness.
    EXPECT_EQ(filterSpecById("custom")->defaults().kernel("kernel"),
              (std::vector<int>{0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, -1, 5, -1, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(FilterRegistry, FlagsFollowTheDeclarationTables) {
    const std::set<std::string> oneShot = {
        "despeckle", "sharpen_more", "sharpen_edges", "sharpen_basic", "blur_more",         "blur",  "average",
        "solarize",  "find_edges",   "fragment",      "facet",         "difference_clouds", "clouds"};
    const std::set<std::string> legacy = {"stylize", "distort", "pixelate"};
    for (const FilterSpec& spec : filterSpecs()) {
        // A one-shot filter runs without asking for settings. The test works in both directions: a
        // filter that is missing from the set must have a dialog.
        EXPECT_EQ(spec.hasDialog, !oneShot.contains(spec.id)) << spec.id;
        // Legacy filters are kept out of the list but remain in the registry, where their ids can
        // still be looked up.
        EXPECT_EQ(spec.listed, !legacy.contains(spec.id)) << spec.id;
        // Of the one-shot filters only the two cloud filters have parameters.
        if (oneShot.contains(spec.id)) {
            EXPECT_EQ(spec.params.empty(), !spec.id.ends_with("clouds")) << spec.id;
        }
        std::set<std::string> keys;
        // insert reports false for a key that is already there. Values are looked up by key, so
        // two parameters sharing one could not be told apart.
        for (const FilterParamSpec& param : spec.params) EXPECT_TRUE(keys.insert(param.key).second) << spec.id;
        // A slider's default and neutral value lie in its range.
        for (const FilterParamSpec& param : spec.params)
            if (const auto* slider = param.as<SliderParam>()) {
                EXPECT_TRUE(slider->initial >= slider->min && slider->initial <= slider->max) << param.key;
                EXPECT_TRUE(slider->neutral >= slider->min && slider->neutral <= slider->max) << param.key;
            }
    }
}

TEST(FilterRegistry, SupportsAtTheDefaults) {
    // Both {} and std::nullopt give an empty optional here. That is different from 0, which
    // solarize and hsb_hsl report because each pixel depends on nothing but itself.
    const struct {
        const char* id;
        std::optional<double> support;
    } cases[] = {
        {"box_blur", 11},
        {"gaussian_blur", 20},
        {"motion_blur", 14},
        {"smart_blur", 5},
        {"surface_blur", 6},
        {"blur", 2},
        {"blur_more", 4},
        {"average", std::nullopt},
        {"radial_blur", {}},
        {"sharpen", 8},
        {"smart_sharpen", 5},
        {"sharpen_basic", 2},
        {"despeckle", 3},
        {"median", 2},
        {"reduce_noise", 22},
        {"noise", std::nullopt},
        {"oil_paint", 35},
        {"emboss", 3.5},
        {"wind", 25},
        {"solarize", 0},
        {"tiles", std::nullopt},
        {"custom", 2},
        {"high_pass", 11},
        {"hsb_hsl", 0},
        {"minimum", 2},
        {"maximum", 2},
        {"offset", std::nullopt},
        {"facet", 3},
        {"fragment", 5},
        {"mosaic", {}},
        {"stylize", 2},
        {"distort", {}},
        {"blur_gallery", 17},
        {"twirl", {}},
        {"clouds", {}},
        {"lens_flare", {}},
    };
    for (const auto& c : cases) {
        const FilterSpec* spec = filterSpecById(c.id);
        // ASSERT, because a null spec would be dereferenced on the next line.
        ASSERT_NE(spec, nullptr) << c.id;
        EXPECT_EQ(spec->supportFor(spec->defaults()), c.support) << c.id;
    }
}

TEST(FilterRegistry, SupportsFollowTheValues) {
    // Applies the changes on top of the defaults, so parameters that are not named keep their
    // default influence on the result.
    const auto supportOf = [](const char* id, std::vector<FilterValues::Entry> changes) {
        const FilterSpec* spec = filterSpecById(id);
        FilterValues values = spec->defaults();
        for (auto& [key, value] : changes) values = values.withValue(key, value);
        return spec->supportFor(values);
    };
    EXPECT_EQ(supportOf("wind", {{"method", ChoiceValue{"blast"}}}), 97);
    EXPECT_EQ(supportOf("wind", {{"method", ChoiceValue{"stagger"}}}), 33);
    // The color noise setting widens the reach from 13 at 0 to 31 at 100; the 22 that the defaults
    // give lies halfway between.
    EXPECT_EQ(supportOf("reduce_noise", {{"reduce_color_noise", NumberValue{0}}}), 13);
    EXPECT_EQ(supportOf("reduce_noise", {{"reduce_color_noise", NumberValue{100}}}), 31);
    // Fractional radii count up to the next whole pixel: 0.2 needs 1 and 2.5 needs 3.
    EXPECT_EQ(supportOf("minimum", {{"radius", NumberValue{0.2}}}), 1);
    EXPECT_EQ(supportOf("maximum", {{"radius", NumberValue{2.5}}}), 3);
    const std::optional<double> motion =
        supportOf("smart_sharpen", {{"remove", ChoiceValue{"motion"}}, {"radius", NumberValue{10}}});
    ASSERT_TRUE(motion);
    // A box of width r x sqrt(12) has a standard deviation of r, and half of that width is the
    // reach to one side. For a radius of 10 this is about 17.32, plus 3. The value is irrational,
    // hence the tolerance.
    EXPECT_NEAR(*motion, 10 * std::sqrt(12.0) / 2 + 3, 1e-9);
    // A shadow fade above zero brings the shadow radius of 20 into the reach, which grows to 62
    // from the 5 of the defaults.
    EXPECT_EQ(supportOf("smart_sharpen", {{"remove", ChoiceValue{"gaussian"}},
                                          {"radius", NumberValue{2}},
                                          {"shadow_fade", NumberValue{50}},
                                          {"shadow_tonal_width", NumberValue{50}},
                                          {"shadow_radius", NumberValue{20}}}),
              62);
    // A tone without fade does not widen the reach, whatever its radius.
    EXPECT_EQ(supportOf("smart_sharpen", {{"highlight_radius", NumberValue{100}}}), 5);
}

TEST(BlurGallery, SupportWalksTheEnabledPins) {
    const FilterSpec* spec = filterSpecById("blur_gallery");
    const BlurPin iris = BlurPin::initial().withValue("blur", 15.0);
    const BlurPin tilt = BlurPin::defaultOf(BlurPinKind::tilt).withValue("blur", 10.0).withValue("distortion", -0.5);
    const BlurPin spin = BlurPin::defaultOf(BlurPinKind::spin);
    const FilterValues values = spec->defaults().withValue("pins", BlurPinsValue{{iris, tilt}});
    // The iris pin alone gives 17 further down, so the tilt pin accounts for the other 15. That
    // matches its blur of 10 enlarged by the size of its distortion, 10 x (1 + 0.5); the sign must
    // not shrink it.
    EXPECT_EQ(blurGallerySupport(values), 32);
    // One enabled spin pin leaves the whole gallery without a fixed support. It stands between the
    // other two, so its position must not matter.
    EXPECT_EQ(blurGallerySupport(values.withValue("pins", BlurPinsValue{{iris, spin, tilt}})), std::nullopt);
    const FilterValues spinOff =
        values.withValue("pins", BlurPinsValue{{spin, iris}}).withValue("spin", FlagValue{false});
    // Switching a kind off leaves its pins stored but takes them out of the calculation, so the
    // spin pin no longer makes the support empty.
    EXPECT_EQ(blurGallerySupport(spinOff), 17);
    EXPECT_EQ(enabledGalleryPins(spinOff), std::vector<BlurPin>{iris});
    // Two pins are still stored, but both kinds are now off. The check counts enabled pins, not
    // stored ones.
    EXPECT_EQ(spec->crossCheck(spinOff.withValue("iris", FlagValue{false})), "Add a blur pin first");
}

TEST(Wave, CrossCheckNamesTheFirstPairOutOfOrder) {
    const FilterSpec* wave = filterSpecById("wave");
    const FilterValues values = wave->defaults().withValue("amplitude_min", NumberValue{40.5});
    // The message prints numbers in short form: 40.5 keeps its fraction and 35 has none.
    EXPECT_EQ(wave->crossCheck(values), "amplitude_min (40.5) is above amplitude_max (35)");
    // Both pairs are now out of order, and the wavelength one is reported, so it is checked first.
    EXPECT_EQ(wave->crossCheck(values.withValue("wavelength_min", NumberValue{130})),
              "wavelength_min (130) is above wavelength_max (120)");
    // Equal ends are allowed: a minimum of 35 against a maximum of 35 passes.
    EXPECT_EQ(wave->crossCheck(values.withValue("amplitude_min", NumberValue{35})), std::nullopt);
}

TEST(FilterRunBindings, DeclarationsRunWhatIsBoundUnderTheirId) {
    const FilterSpec* spec = filterSpecById("solarize");
    ASSERT_TRUE(spec->run);
    // The declaration has a callable run even with nothing bound; the lookup happens when it is
    // called, and the error leaves that call directly, without awaiting a task. Nothing may be
    // bound under "solarize" at this point.
    EXPECT_THROW((void)spec->run(FilterInput{}, spec->defaults(), FilterRunContext::never()), std::logic_error);

    int calls = 0;
    // The captured reference belongs to the closure and not to the coroutine's own frame, so the
    // binding has to stay in place until the task has finished.
    FilterRunBindings::bind(
        "solarize", [&calls](const FilterInput& input, const FilterValues&, const FilterRunContext&) -> Task<QImage> {
            ++calls;
            co_return input.image.copy();
        });
    FilterInput input;
    input.image = QImage(4, 3, QImage::Format_RGBA8888_Premultiplied);
    input.image.fill(Qt::red);
    QImage result;
    // Keeping the lambda in a named variable matters: its coroutine reaches result, spec and input
    // through the closure, which must outlive the task.
    const auto collect = [&]() -> Task<void> {
        result = co_await spec->run(input, spec->defaults(), FilterRunContext::never());
    };
    const Task<void> done = collect();
    // The bound function never suspends, so the whole chain finishes within the call and needs no
    // event loop.
    EXPECT_TRUE(done.isReady());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, input.image);
    // The binding table outlives this test and the bound closure refers to the local counter, so
    // it has to be removed before returning.
    FilterRunBindings::unbind("solarize");
    EXPECT_FALSE(FilterRunBindings::find("solarize"));
}

}  // namespace
}  // namespace vd
