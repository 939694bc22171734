/*
 * Checks that a picture drawn by a fragment shader in horizontal bands comes out as if drawn in
 * one piece. bandRowsFor turns a pixel budget into rows a band, and drawInBands asks its callback
 * for a shader with each band's top row, which the shader needs because its own coordinates
 * restart in every band.
 */
#include "engine/filters/engine/draw_in_bands.h"

#include "framework/canvas/fragment_program.h"
#include "engine/filters/model/filter_run_context.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vd {
namespace {

// Red is the image row the pixel lands on: the band's top (uniform 0) plus its local row.
const FragmentProgram& rowProgram() {
    static const FragmentProgram program = [] {
        FragmentProgram p;
        p.assetName = "tests/image_row.frag";
        p.uniformCount = 1;
        p.shadeRow = [](const FragmentArgs& args, const float*, const float* ys, int count, float* rgba) {
            for (int i = 0; i < count; ++i) {
                const float row = args.uniforms[0] + std::floor(ys[i]);
                // Rows wrap at 256 to fit a colour byte: row 999 becomes 231 and reads back as red
                // 231.
                rgba[4 * i] = std::fmod(row, 256.0f) / 255.0f;
                rgba[4 * i + 1] = 0;
                rgba[4 * i + 2] = 0;
                rgba[4 * i + 3] = 1;
            }
        };
        return p;
    }();
    return program;
}

// Rows are the budget divided by the width, rounded down, then held between 1 and the image
// height.
TEST(DrawInBands, BandHeightFollowsThePixelBudget) {
    EXPECT_EQ(bandRowsFor(4000, 5000, kBandPixelBudget), 131);
    EXPECT_EQ(bandRowsFor(4000, 5000, kLargeBandPixelBudget), 262);
    EXPECT_EQ(bandRowsFor(500, 1000, kBandPixelBudget), 1000);
    EXPECT_EQ(bandRowsFor(4000, 10, 100), 1);  // one row even over the budget
}

TEST(DrawInBands, DrawsEachBandAtItsRowsAndJoinsThem) {
    struct Case {
        int width, height, budget, bands;
    };
    // A budget of 400 gives five bands of 10 rows; 440 gives four of 11 and a short last one of 6.
    for (const Case c : {Case{500, 1000, kBandPixelBudget, 1}, Case{40, 50, 400, 5}, Case{40, 50, 440, 5}}) {
        SCOPED_TRACE(c.budget);
        std::vector<double> tops;
        const QImage image = test::settle(drawInBands(
            c.height, c.budget, FilterRunContext::never(),
            [&tops](double top) {
                // The callback runs once a band, so the number of tops is the number of bands.
                tops.push_back(top);
                return Shader::fragment(rowProgram(), {float(top)});
            },
            c.width));
        EXPECT_EQ(int(tops.size()), c.bands);
        ASSERT_EQ(image.size(), QSize(c.width, c.height));
        for (int y = 0; y < c.height; y += 7) EXPECT_EQ(qRed(image.pixel(c.width - 1, y)), y % 256) << y;
    }
}

// The cancel test has to come before the shader callback, or built would be 1.
TEST(DrawInBands, CancelledBeforeTheFirstBandBuildsNoShader) {
    int built = 0;
    const FilterRunContext cancelled{[] { return true; }};
    EXPECT_THROW(test::settle(drawInBands(
                     100, kBandPixelBudget, cancelled,
                     [&built](double top) {
                         ++built;
                         return Shader::fragment(rowProgram(), {float(top)});
                     },
                     100)),
                 FilterCancelledSignal);
    EXPECT_EQ(built, 0);
}

}  // namespace
}  // namespace vd
