/*
 * Checks the numbers the wrappers compute for their programs, without drawing anything.
 */
#include "layers/gradient_ramp/gradient_ramp.h"
#include "layers/gradient_ramp/gradient_shape.h"
#include "engine/filters/programs/gradient_ramp_shader.h"
#include "engine/filters/programs/texture_lighting_shader.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(GradientRampShader, WritesStopBlocksRepeatingTheLastStop) {
    const GradientRamp ramp = GradientRamp::normalized(
        {RampColorStop::fromArgb(0xFFFF0000u, 0), RampColorStop::fromArgb(0xFF00FF00u, 0.4, 0.02),
         RampColorStop::fromArgb(0xFF0000FFu, 1)},
        {{0.5, 0.3}});
    const std::vector<float> u =
        GradientRampShader::uniforms(false, {10, 0}, ramp, false, GradientShape::radial, 1, {0, 0});
    // Twelve leading values are followed by eight blocks of twelve slots, 12 + 8 * 12 = 108; slot
    // n of a block belongs to stop n, and slots past the last stop repeat it.
    ASSERT_EQ(u.size(), 108u);
    EXPECT_EQ(u[4], 1.0f);
    // u[8] and u[9] hold the number of colour and opacity stops.
    EXPECT_EQ(u[8], 3.0f);
    EXPECT_EQ(u[9], 1.0f);
    for (int slot = 2; slot < 12; ++slot) {
        EXPECT_EQ(u[12 + slot], 1.0f);  // positions
        EXPECT_EQ(u[60 + slot], 1.0f);  // blues
        EXPECT_EQ(u[36 + slot], 0.0f);  // reds
    }
    for (int slot = 0; slot < 12; ++slot) EXPECT_FLOAT_EQ(u[96 + slot], 0.5f);  // one opacity stop everywhere
    // The second stop's midpoint of 0.02 is raised to 0.05 before its exponent is taken.
    EXPECT_FLOAT_EQ(u[25], float(GradientRampShader::exponent(0.05)));
}

TEST(GradientRampShader, MidpointExponents) {
    EXPECT_EQ(GradientRampShader::exponent(0.5), 1.0);
    EXPECT_DOUBLE_EQ(GradientRampShader::exponent(0.02), GradientRampShader::exponent(0.05));
    EXPECT_LT(GradientRampShader::exponent(0.3), 1.0);
}

TEST(TextureLightingShader, LightVectorClampsTheElevation) {
    const auto light = TextureLightingShader::lightVector(315, 45);
    EXPECT_NEAR(light[0], 0.5, 1e-9);
    EXPECT_NEAR(light[1], -0.5, 1e-9);
    EXPECT_NEAR(light[2], 0.70710678, 1e-8);
    // An elevation of 120 is cut to 90, straight up; unclamped, the third component would be sin
    // 120 = 0.866 instead of 1.
    const auto overhead = TextureLightingShader::lightVector(30, 120);
    EXPECT_NEAR(overhead[0], 0, 1e-9);
    EXPECT_NEAR(overhead[1], 0, 1e-9);
    EXPECT_NEAR(overhead[2], 1, 1e-12);
}

}  // namespace
}  // namespace vd
