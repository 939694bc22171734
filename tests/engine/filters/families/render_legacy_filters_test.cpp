/*
 * Checks the cloud rendering with its composites and content frame, the unit conversions for
 * fibers and lens flare, and the legacy pixelate and stylize runs. The composite test works on raw
 * premultiplied bytes through renderFilterPixels. Tests that need a full run first call the
 * matching bind function, then fetch the run by id from FilterRunBindings and give it a
 * FilterInput with default values. StylizeShader is shared state, so the test that makes it fail
 * also puts it back.
 */
#include "engine/generators/generators/clouds_generator.h"
#include "engine/filters/legacy/legacy_filter_runs.h"
#include "engine/filters/programs/stylize_shader.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/render/render_filter_runs.h"
#include "engine/filters/render/render_filters.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(RenderFilters, FrameRoundsAndClampsToTheImage) {
    // Edges are rounded first and then limited to the 10 x 6 image: -3.4 becomes -3 and then 0,
    // 2.5 becomes 3, 10.5 ends at 10 and 8 at 6.
    const PixelFrame frame = renderFrameOf(QRectF(QPointF(-3.4, 2.5), QPointF(10.5, 8)), 10, 6);
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, 3);
    EXPECT_EQ(frame.right, 10);
    EXPECT_EQ(frame.bottom, 6);
}

// Fibers map 1 to 64 onto 0 to 1 as (value - 1) / 63 and clamp outside that range, so 0 gives 0
// and 99 gives 1. Lens flare brightness is percent x 0.008 and is not capped at 1, as 300 giving
// 2.4 shows.
TEST(RenderFilters, UnitConversions) {
    EXPECT_DOUBLE_EQ(fibersUnit(16), 15.0 / 63.0);
    EXPECT_DOUBLE_EQ(fibersUnit(4), 3.0 / 63.0);
    EXPECT_EQ(fibersUnit(0), 0.0);
    EXPECT_EQ(fibersUnit(99), 1.0);
    EXPECT_DOUBLE_EQ(lensFlareBrightness(100), 0.8);
    EXPECT_DOUBLE_EQ(lensFlareBrightness(300), 2.4);
}

// Black and white clouds over a picture: white opaque on the left half, transparent on the right,
// and a half-transparent grey pixel.
QByteArray sample(int width, int height) {
    // Zero bytes are clear pixels, so the right half needs no writing.
    QByteArray bytes(qsizetype(width) * height * 4, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x) bytes.replace((qsizetype(y) * width + x) * 4, 4, QByteArray(4, char(255)));
    // This must follow the fill, which would set these bytes back to 255. The colour bytes are 128
    // as well because the pixel is premultiplied.
    bytes[3] = char(128);  // pixel (0, 0): white at half alpha
    bytes[0] = bytes[1] = bytes[2] = char(128);
    return bytes;
}

GeneratorParams blackAndWhiteClouds() {
    static const CloudsGenerator generator;
    // Both colours are opaque, so the clouds have full alpha everywhere. The 64-bit type holds
    // them as positive numbers; they do not fit a signed 32-bit integer.
    return generator.schema()->fromJson(Json{{"fgColor", std::int64_t(0xFF000000u)}, {"bgColor", std::int64_t(0xFFFFFFFFu)}});
}

TEST(RenderFilters, CompositesReplaceDifferenceAndPlus) {
    const int width = 16, height = 8;
    const QByteArray input = sample(width, height);
    const PixelFrame all{0, 0, width, height};
    // The three composites use the same arguments and so must draw the same clouds; the checks
    // below rely on it when they take the replaced bytes as the cloud values.
    const QByteArray replaced = renderFilterPixels(input, width, blackAndWhiteClouds(), 4, all, RenderComposite::replace);
    const QByteArray difference =
        renderFilterPixels(input, width, blackAndWhiteClouds(), 4, all, RenderComposite::difference);
    const QByteArray plus = renderFilterPixels(input, width, blackAndWhiteClouds(), 4, all, RenderComposite::plus);
    for (qsizetype i = 0; i < input.size(); i += 4) {
        EXPECT_EQ(std::uint8_t(replaced[i + 3]), 255);
        EXPECT_EQ(difference[i + 3], input[i + 3]);  // alpha kept
        if (input[i + 3] == 0) EXPECT_EQ(difference.mid(i, 4), QByteArray(4, '\0'));
        // Over opaque white the difference is 255 minus the cloud, so a cloud value of 200 gives
        // 55.
        if (std::uint8_t(input[i + 3]) == 255 && i != 0)
            EXPECT_EQ(std::uint8_t(difference[i]), 255 - std::uint8_t(replaced[i]));  // inverted clouds on white
        // Plus adds all four channels, alpha included, and stops at 255: 128 + 200 = 328 becomes
        // 255. Clear pixels therefore turn into the clouds themselves.
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(std::uint8_t(plus[i + c]), std::min(255, std::uint8_t(input[i + c]) + std::uint8_t(replaced[i + c])));
    }
    // Left and right are both 5, so the frame has no width and the input must come back untouched.
    EXPECT_EQ(renderFilterPixels(input, width, blackAndWhiteClouds(), 4, {5, 0, 5, 8}, RenderComposite::replace), input);
}

TEST(RenderFilters, CloudsReplaceOnlyTheContentFrame) {
    bindRenderFilterRuns();
    FilterInput input;
    input.image = QImage(40, 30, QImage::Format_RGBA8888_Premultiplied);
    input.image.fill(Qt::transparent);
    input.scale = 1;
    // The image begins at source position (-5, -5), so source (0, 0) is pixel (5, 5). The 30 x 20
    // frame then covers columns 5 to 34 and rows 5 to 24, and the checks sit just inside and just
    // outside two opposite corners.
    input.sourceRect = QRectF(-5, -5, 40, 30);
    input.frame = QRectF(0, 0, 30, 20);
    input.visibleRect = input.frame;
    const FilterValues values = filterSpecById("clouds")->defaults();
    const QImage once = test::settle(FilterRunBindings::find("clouds")(input, values, FilterRunContext::never()));
    EXPECT_EQ(qAlpha(once.pixel(4, 4)), 0);
    EXPECT_EQ(qAlpha(once.pixel(5, 5)), 255);
    EXPECT_EQ(qAlpha(once.pixel(34, 24)), 255);
    EXPECT_EQ(qAlpha(once.pixel(35, 25)), 0);
    // A second run with the same input and values must give the same clouds, so nothing may vary
    // from call to call.
    EXPECT_EQ(test::settle(FilterRunBindings::find("clouds")(input, values, FilterRunContext::never())), once);
}

TEST(LegacyFilters, PixelateBelowOnePixelCopies) {
    bindLegacyFilterRuns();
    FilterInput input;
    input.image = QImage(20, 20, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) input.image.setPixelColor(x, y, QColor(x * 12, y * 12, 50));
    // At this scale a cell of fewer than 20 source units is smaller than one pixel, for instance
    // 10 x 0.05 = 0.5, and the run must return its input.
    input.scale = 0.05;
    const FilterValues values = filterSpecById("pixelate")->defaults();
    EXPECT_EQ(test::settle(FilterRunBindings::find("pixelate")(input, values, FilterRunContext::never())), input.image);
    // The same values at full size must change the gradient, which shows that the copy above came
    // from the scale and not from a run that does nothing.
    input.scale = 1;
    EXPECT_NE(test::settle(FilterRunBindings::find("pixelate")(input, values, FilterRunContext::never())), input.image);
}

TEST(LegacyFilters, StylizeRefusesWithoutItsProgram) {
    bindLegacyFilterRuns();
    StylizeShader& shader = StylizeShader::instance();
    // The shader starts from a reset state before loading is made to fail, so that what earlier
    // tests did with the shared instance does not decide the outcome.
    shader.resetForTesting();
    shader.forceLoadFailureForTesting(true);
    FilterInput input;
    input.image = QImage(8, 8, QImage::Format_RGBA8888_Premultiplied);
    input.image.fill(Qt::red);
    // The refusal must arrive as a FilterRefusal exception; reaching the line after settle means
    // the run went through. The message is compared word for word, so a change of wording must be
    // made here too.
    try {
        test::settle(FilterRunBindings::find("stylize")(input, filterSpecById("stylize")->defaults(),
                                                        FilterRunContext::never()));
        ADD_FAILURE() << "no refusal";
    } catch (const FilterRefusal& refusal) {
        EXPECT_EQ(refusal.message(), "This filter could not start - try again");
    }
    // The instance outlives this test, so the forced failure is lifted and the state reset for
    // later users of the shader.
    shader.forceLoadFailureForTesting(false);
    shader.resetForTesting();
}

}  // namespace
}  // namespace vd
