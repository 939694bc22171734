#include "services/showcase/renderer/showcase_render_math.h"
#include "services/showcase/renderer/showcase_jitter.h"
#include "services/showcase/renderer/showcase_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace vd {
namespace {

TEST(ShowcaseRenderMath, ShutterKeepsTheExposureValueAtFourteenForEveryAperture) {
    for (double fStop : {1.4, 2.8, 4.0, 16.0}) {
        const double shutter = showcaseShutterSeconds(fStop);
        EXPECT_DOUBLE_EQ(shutter, fStop * fStop / 16384.0);
        EXPECT_NEAR(std::log2(fStop * fStop / shutter), 14.0, 1e-12) << fStop;
    }
    EXPECT_DOUBLE_EQ(showcaseShutterSeconds(2.8), 7.84 / 16384.0);
    EXPECT_DOUBLE_EQ(showcaseShutterSeconds(16), 256.0 / 16384.0);
    // A grade of +1 EV doubles the sensitivity, so the exposure value drops by one.
    EXPECT_DOUBLE_EQ(showcaseIsoFor(0), 100.0);
    EXPECT_DOUBLE_EQ(showcaseIsoFor(1), 200.0);
    EXPECT_DOUBLE_EQ(showcaseIsoFor(-1.5), 100.0 / std::sqrt(8.0));
}

TEST(ShowcaseRenderMath, LiveBlurLimitScalesThirtyTwoByLiveOverExportHeight) {
    struct Case {
        int exportHeight;
        double liveHeight;
        int limit;
    };
    for (const Case& c :
         {Case{1920, 540, 9}, Case{1080, 2160, 32}, Case{2160, 10, 1}, Case{1080, 1080, 32}, Case{3840, 600, 5}})
        EXPECT_EQ(showcaseLiveMaxCoc(c.exportHeight, c.liveHeight), c.limit) << c.exportHeight << " " << c.liveHeight;
}

TEST(ShowcaseRenderMath, UpVectorTurnsAboutTheViewingDirectionByTheRoll) {
    ShowcaseCamera camera;
    camera.position = {0, 0, 1};
    camera.target = {0, 0, 0};
    EXPECT_EQ(showcaseUpFor(camera), glm::dvec3(0, 1, 0));
    camera.roll = M_PI / 2;
    // Looking down -Z, a right-hand quarter turn about -Z takes +Y to +X.
    const glm::dvec3 up = showcaseUpFor(camera);
    EXPECT_NEAR(up.x, 1, 1e-12);
    EXPECT_NEAR(up.y, 0, 1e-12);
    EXPECT_NEAR(up.z, 0, 1e-12);
}

TEST(ShowcaseRenderMath, UnprojectInvertsTheProjectionOfAWorldPoint) {
    const glm::dmat4 projection = glm::perspective(glm::radians(40.0), 1.5, 0.01, 50.0);
    const glm::dmat4 view = glm::lookAt(glm::dvec3(0.2, 0.1, 0.5), glm::dvec3(0), glm::dvec3(0, 1, 0));
    const glm::dmat4 m = projection * view;
    const glm::dvec3 world{0.03, -0.02, 0.01};
    const glm::dvec4 clip = m * glm::dvec4(world, 1);
    const glm::dvec3 ndc = glm::dvec3(clip) / clip.w;
    const double width = 300, height = 200;
    const double x = (ndc.x + 1) / 2 * width, y = (1 - ndc.y) / 2 * height, z = (ndc.z + 1) / 2;
    const glm::dvec3 back = showcaseUnproject(m, x, y, z, height, width);
    EXPECT_NEAR(back.x, world.x, 1e-9);
    EXPECT_NEAR(back.y, world.y, 1e-9);
    EXPECT_NEAR(back.z, world.z, 1e-9);
}

TEST(ShowcaseRenderMath, TextureLevelsAndIconPad) {
    EXPECT_EQ(showcaseMipLevels(1, 1), 1);
    EXPECT_EQ(showcaseMipLevels(1040, 1040), 11);
    EXPECT_EQ(showcaseMipLevels(1920, 1080), 11);
    EXPECT_EQ(showcaseMipLevels(2048, 4096), 13);
    EXPECT_EQ(showcaseMipLevels(4097, 3), 13);
    EXPECT_DOUBLE_EQ(showcaseIconPad(1024), 8.0 / 1040.0);
}

TEST(ShowcaseRenderMath, BackdropTintDividesByTheGainAndCapsAtOne) {
    EXPECT_EQ(showcaseBackdropTint(0xFFFFFFFFu, 2), glm::dvec4(0.5, 0.5, 0.5, 1));
    EXPECT_EQ(showcaseBackdropTint(0xFFFFFFFFu, 0.5), glm::dvec4(1, 1, 1, 1));
    const glm::dvec4 grey = showcaseBackdropTint(0xFF808080u, 1);
    EXPECT_NEAR(grey.r, 0.2158605, 1e-6);  // sRGB 128 in linear light
    EXPECT_NEAR(showcaseSrgbToLinear(0.04), 0.04 / 12.92, 1e-12);
}

TEST(ShowcaseRenderMath, IconRectangleFollowsSlotScaleAndOffset) {
    const ShowcaseIconSlots iconSlots{.grid = ShowcaseSlotRect{0.1, 0.2, 0.3, 0.3},
                                      .dock = ShowcaseSlotRect{0.4, 0.8, 0.6, 0.9}};
    ShowcaseIconState icon;
    icon.slot = ShowcaseIconSlot::dock;
    glm::dvec4 r = showcaseIconRect(iconSlots, icon);
    EXPECT_NEAR(r.x, 0.4, 1e-12);
    EXPECT_NEAR(r.y, 0.8, 1e-12);
    EXPECT_NEAR(r.z, 0.2, 1e-12);
    EXPECT_NEAR(r.w, 0.1, 1e-12);
    icon.slot = ShowcaseIconSlot::grid;
    icon.scale = 2;
    icon.offset = {0.5, -1};
    r = showcaseIconRect(iconSlots, icon);
    // Centre (0.2, 0.25) moved by half a slot width and minus one slot height; twice the size.
    EXPECT_NEAR(r.x + r.z / 2, 0.3, 1e-12);
    EXPECT_NEAR(r.y + r.w / 2, 0.15, 1e-12);
    EXPECT_NEAR(r.z, 0.4, 1e-12);
    EXPECT_NEAR(r.w, 0.2, 1e-12);
    // No iconSlots, the slot's rectangle missing, or a scale of 0: empty.
    icon.scale = 0;
    EXPECT_EQ(showcaseIconRect(iconSlots, icon), glm::dvec4(0));
    icon.scale = 1;
    EXPECT_EQ(showcaseIconRect(std::nullopt, icon), glm::dvec4(0));
    EXPECT_EQ(showcaseIconRect(ShowcaseIconSlots{.dock = iconSlots.dock}, icon), glm::dvec4(0));
}

TEST(ShowcaseRenderMath, KeyLightSoftnessAndSpotCones) {
    EXPECT_DOUBLE_EQ(showcaseSunRadius(0.1), 0.25);
    EXPECT_DOUBLE_EQ(showcaseSunRadius(6), 6);
    EXPECT_DOUBLE_EQ(showcaseSunRadius(45), 20);
    const auto [inner, outer] = showcaseSpotCone(30);
    EXPECT_DOUBLE_EQ(outer, M_PI / 6);
    EXPECT_DOUBLE_EQ(inner, 0.6 * M_PI / 6);
}

TEST(ShowcaseRenderMath, SwapOwnedSetsTheNewBeforeDisposingTheOldButNeverItself) {
    int a = 1, b = 2;
    std::vector<std::string> steps;
    auto set = [&steps](int* p) { steps.push_back("set " + std::to_string(*p)); };
    auto dispose = [&steps](int* p) { steps.push_back("dispose " + std::to_string(*p)); };
    EXPECT_EQ(showcaseSwapOwned<int>(nullptr, &a, set, dispose), &a);
    EXPECT_EQ(showcaseSwapOwned(&a, &b, set, dispose), &b);
    EXPECT_EQ(showcaseSwapOwned(&b, &b, set, dispose), &b);
    EXPECT_EQ(steps, (std::vector<std::string>{"set 1", "set 2", "dispose 1", "set 2"}));
}

}  // namespace
TEST(ShowcaseRenderMath, JitterOffsetsStayInsideThePixelAndShiftClipSpaceByThemInPixels) {
    struct Case {
        QSize size;
        size_t count;
    };
    for (const Case& c : {Case{{1080, 1920}, 8}, Case{{1920, 1}, 8}, Case{{1921, 1080}, 4}, Case{{2160, 3840}, 4}}) {
        const std::vector<QPointF> offsets = showcaseJitterOffsets(c.size);
        ASSERT_EQ(offsets.size(), c.count);
        QPointF sum;
        for (const QPointF& o : offsets) {
            EXPECT_LT(std::abs(o.x()), 0.5);
            EXPECT_LT(std::abs(o.y()), 0.5);
            sum += o;
        }
        // Centred on the pixel: the average does not move the picture.
        EXPECT_DOUBLE_EQ(sum.x(), 0.0);
        EXPECT_DOUBLE_EQ(sum.y(), 0.0);
    }
    // A point at clip (x, y, z, w) lands, after the shift, at NDC x + 2·dx/width, y + 2·dy/height:
    // dx pixels right and dy up in a 200 × 100 viewport, whatever its depth.
    const glm::dmat4 t = showcaseJitterTranslation(QPointF(0.5, -0.25), QSize(200, 100));
    const glm::dvec4 p = t * glm::dvec4(0.2 * 3, -0.4 * 3, 0.5 * 3, 3);
    EXPECT_NEAR(p.x / p.w, 0.2 + 2 * 0.5 / 200, 1e-12);
    EXPECT_NEAR(p.y / p.w, -0.4 - 2 * 0.25 / 100, 1e-12);
    EXPECT_NEAR(p.z / p.w, 0.5, 1e-12);
}

}  // namespace vd
