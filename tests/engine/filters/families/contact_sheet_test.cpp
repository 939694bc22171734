// Every filter of the other, render and legacy families and every engine operation run on one
// picture through their run bindings, drawn side by side into a contact sheet that is kept where
// VD_KEEP_RENDER asks, for a person to look at.
#include "family_test_support.h"
#include "support/keep_for_look.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "engine/filters/engine/filter_engine.h"
#include "engine/filters/legacy/legacy_filter_runs.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/other/other_filter_runs.h"
#include "engine/filters/pixelate/pixelate_filter_runs.h"
#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/render/render_filter_runs.h"
#include "engine/filters/stylize/stylize_filter_runs.h"
#include "support/settle_task.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

// ImageMagick's built-in wizard picture, or a null image where ImageMagick is missing.
QImage wizard() {
    // The directory and the PNG in it are deleted when this function returns, so the picture has
    // to be fully decoded into memory before then, which the QImage constructor below does.
    QTemporaryDir dir;
    const QString path = dir.filePath("wizard.png");
    // The call blocks until the program ends and gives a negative code when it can't be started,
    // so one test against 0 covers both a missing program and a failed conversion. Callers must
    // check the returned image with isNull.
    if (QProcess::execute("convert", {"wizard:", "-resize", "50%", path}) != 0) return {};
    // QImage's equality compares the format as well as the pixels, so the tests' comparisons with
    // the source depend on the format fixed here. A file that can't be read stays a null image
    // through the conversion.
    return QImage(path).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

struct Sample {
    std::string label;
    QImage image;
};

FilterValues valuesFor(const std::string& id, std::initializer_list<std::pair<const char*, FilterValue>> changes) {
    // The spec is dereferenced without a check, so the id has to be one the registry knows.
    // Starting from the defaults lets a test name just the settings it changes, and an empty list
    // runs the filter as it comes.
    FilterValues values = filterSpecById(id)->defaults();
    for (const auto& [key, value] : changes) values = values.withValue(key, value);
    return values;
}

// Draws the samples side by side into the PNG an environment variable names, when it is set.
void keepSheet(const std::vector<Sample>& samples, const QString& name) {
    // A vector of pairs, not a map, keeps the order of drawing and lets two samples share a label,
    // as the two distort runs do.
    std::vector<std::pair<std::string, QImage>> named;
    for (const Sample& sample : samples) named.emplace_back(sample.label, sample.image);
    test::keepForLook(test::contactSheet(named, 6, true), name);
}

TEST(FilterContactSheet, EveryFilterDrawsAPictureOfItsSize) {
    const QImage source = wizard();
    if (source.isNull()) GTEST_SKIP() << "ImageMagick is not installed";
    // Programs and run bindings are set up before the loop looks anything up, so the test doesn't
    // lean on another test having run first.
    registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
    bindOtherFilterRuns();
    bindRenderFilterRuns();
    bindLegacyFilterRuns();
    // The picture lies at the origin with frame and visible rectangle equal to its own bounds, so
    // no part of it falls outside the area to be filtered.
    FilterInput input;
    input.image = source;
    input.scale = 1;
    input.sourceRect = QRectF(0, 0, source.width(), source.height());
    input.frame = input.sourceRect;
    input.visibleRect = input.sourceRect;
    // An id may come more than once with other settings, such as distort with its default type and
    // again as pinch. The id picks the run binding and also labels the sample.
    const std::vector<std::pair<std::string, FilterValues>> runs = {
        {"maximum", valuesFor("maximum", {{"radius", NumberValue{4}}})},
        {"minimum", valuesFor("minimum", {{"radius", NumberValue{3}}, {"preserve", ChoiceValue{"squareness"}}})},
        {"offset", valuesFor("offset", {{"horizontal", NumberValue{60}}, {"vertical", NumberValue{40}}})},
        {"hsb_hsl", valuesFor("hsb_hsl", {{"row_order", ChoiceValue{"hsl"}}})},
        {"custom", valuesFor("custom", {})},
        {"high_pass", valuesFor("high_pass", {{"radius", NumberValue{6}}})},
        {"clouds", valuesFor("clouds", {})},
        {"difference_clouds", valuesFor("difference_clouds", {})},
        {"fibers", valuesFor("fibers", {})},
        {"lens_flare", valuesFor("lens_flare", {})},
        {"pixelate", valuesFor("pixelate", {})},
        {"distort", valuesFor("distort", {{"amplitude", NumberValue{10}}, {"wavelength", NumberValue{60}}})},
        {"distort", valuesFor("distort", {{"type", ChoiceValue{"pinch"}}, {"amount", NumberValue{60}}})},
        {"stylize", valuesFor("stylize", {})},
        {"stylize", valuesFor("stylize", {{"type", ChoiceValue{"emboss"}}, {"amount", NumberValue{200}}})},
    };
    // The untouched picture goes in first, so the filtered ones can be compared with it on the
    // sheet.
    std::vector<Sample> samples{{"original", source}};
    for (const auto& [id, values] : runs) {
        SCOPED_TRACE(id);
        // The binding found is called at once, so an id without a binding can't be listed above.
        // settle turns the task into its finished image.
        const QImage out = test::settle(FilterRunBindings::find(id)(input, values, FilterRunContext::never()));
        EXPECT_EQ(out.size(), source.size());
        EXPECT_NE(out, source);
        EXPECT_EQ(qAlpha(out.pixel(out.width() / 2, out.height() / 2)), 255);  // an opaque picture stays opaque
        // The checks above are EXPECTs, which record a failure and go on, so a picture that fails
        // them still reaches the sheet.
        samples.push_back({id, out});
    }
    // These two engine operations are called directly, not through a binding, and have no checks
    // of their own: they are here to be looked at.
    samples.push_back({"unsharp mask", test::settle(FilterEngine::unsharpMask(source, 3, 3, 0))});
    samples.push_back({"gaussian blur", test::settle(FilterEngine::gaussianBlur(source, 4))});

    keepSheet(samples, "filter_contact_sheet");
}


TEST(FilterContactSheet, EveryStylizeAndPixelateFilterDrawsThePicture) {
    const QImage source = wizard();
    if (source.isNull()) GTEST_SKIP() << "ImageMagick is not installed";
    registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
    // These two calls supply the bindings for the ids listed below, which differ from the single
    // stylize and pixelate ids of the test above.
    bindStylizeFilterRuns();
    bindPixelateFilterRuns();
    FilterInput input;
    input.image = source;
    input.sourceRect = QRectF(0, 0, source.width(), source.height());
    input.frame = input.sourceRect;
    input.visibleRect = input.sourceRect;
    const std::vector<std::pair<std::string, FilterValues>> runs = {
        {"solarize", valuesFor("solarize", {})},
        {"find_edges", valuesFor("find_edges", {})},
        {"trace_contour", valuesFor("trace_contour", {})},
        {"emboss", valuesFor("emboss", {})},
        {"wind", valuesFor("wind", {})},
        {"wind", valuesFor("wind", {{"method", ChoiceValue{"blast"}}, {"direction", ChoiceValue{"from_left"}}})},
        {"diffuse", valuesFor("diffuse", {})},
        {"diffuse", valuesFor("diffuse", {{"mode", ChoiceValue{"anisotropic"}}})},
        {"tiles", valuesFor("tiles", {{"max_offset", NumberValue{30}}})},
        {"extrude", valuesFor("extrude", {})},
        {"extrude", valuesFor("extrude", {{"type", ChoiceValue{"pyramids"}}, {"depth_mode", ChoiceValue{"level"}}})},
        {"oil_paint", valuesFor("oil_paint", {})},
        {"color_halftone", valuesFor("color_halftone", {})},
        {"crystallize", valuesFor("crystallize", {})},
        {"facet", valuesFor("facet", {})},
        {"fragment", valuesFor("fragment", {})},
        {"mezzotint", valuesFor("mezzotint", {})},
        {"mezzotint", valuesFor("mezzotint", {{"type", ChoiceValue{"long_strokes"}}})},
        {"mosaic", valuesFor("mosaic", {})},
        {"pointillize", valuesFor("pointillize", {})},
    };
    std::vector<Sample> samples{{"original", source}};
    for (const auto& [id, values] : runs) {
        SCOPED_TRACE(id);
        const QImage out = test::settle(FilterRunBindings::find(id)(input, values, FilterRunContext::never()));
        EXPECT_EQ(out.size(), source.size());
        // Without the conversion, a result in another format would count as different even if the
        // filter had left each pixel alone.
        EXPECT_NE(out.convertToFormat(QImage::Format_RGBA8888_Premultiplied), source);
        EXPECT_EQ(qAlpha(out.pixel(out.width() / 2, out.height() / 2)), 255);
        samples.push_back({id, out});
    }
    // A name of its own keeps this sheet apart from the one the first test makes.
    keepSheet(samples, "family_contact_sheet");
}

}  // namespace
}  // namespace vd
