/*
 * Feeds the baked KTX files to Filament itself and checks what the engine makes of them: texture
 * size, levels, format and harmonics for the lighting cube, and rendered pixels for the sky cube.
 * Both tests start from one synthetic panorama whose colours name the directions, so a swapped or
 * mirrored face shows up as a wrong colour. Engine objects are created by hand, so each test
 * detaches them from the scene and then destroys them, users before the textures they use. Without
 * an X display the tests are skipped.
 */
#include "offscreen_renderer_fixture.h"
#include "services/hdri/bake/showcase_ibl_bake.h"
#include "services/hdri/bake/showcase_sh.h"
#include "support/test_paths.h"

#include <filament/Camera.h>
#include <filament/Engine.h>
#include <filament/IndirectLight.h>
#include <filament/Scene.h>
#include <filament/Skybox.h>
#include <filament/Texture.h>
#include <image/KtxBundle.h>
#include <image/KtxUtility.h>

#include <gtest/gtest.h>

namespace vd {
namespace {

// Longitude quarters around +X (red), +Z (blue), -X (green) and -Z (grey), a yellow zenith cap.
EquirectHdr compassPanorama() {
    // With 512 columns a quarter is 128 wide: red spans 64 to 191 with its centre at 128, blue 192
    // to 319 and green 320 to 447. Grey takes the rest and wraps around the picture's edge.
    const int w = 512, h = 256;
    EquirectHdr p{w, h, std::vector<float>(static_cast<size_t>(w) * h * 3)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float c[3] = {0.3f, 0.3f, 0.3f};
            // Tested first so that the cap covers all longitudes. It is 32 of 256 rows, or 22.5
            // degrees down from the zenith.
            if (y < h / 8)
                c[0] = 1.0f, c[1] = 1.0f, c[2] = 0.05f;
            else if (x >= w / 8 && x < 3 * w / 8)
                c[0] = 1.0f, c[1] = 0.05f, c[2] = 0.05f;
            else if (x >= 3 * w / 8 && x < 5 * w / 8)
                c[0] = 0.05f, c[1] = 0.05f, c[2] = 1.0f;
            else if (x >= 5 * w / 8 && x < 7 * w / 8)
                c[0] = 0.05f, c[1] = 1.0f, c[2] = 0.05f;
            std::copy(c, c + 3, p.pixels.begin() + (static_cast<size_t>(y) * w + x) * 3);
        }
    return p;
}

// The texture belongs to the engine that made it, and whoever calls load must destroy it there;
// this struct does not.
struct Loaded {
    filament::Texture* texture = nullptr;
    std::array<filament::math::float3, 9> sh{};
    bool hasSh = false;
};

Loaded load(filament::Engine& engine, const std::vector<uint8_t>& ktx) {
    Loaded loaded;
    // Allocated with new and never deleted here, because createTexture takes it over. The
    // harmonics and the cubemap flag must therefore be read before that call.
    auto* bundle = new image::KtxBundle(ktx.data(), static_cast<uint32_t>(ktx.size()));
    loaded.hasSh = bundle->getSphericalHarmonics(loaded.sh.data());
    EXPECT_TRUE(bundle->isCubemap());
    loaded.texture = image::ktx::createTexture(&engine, bundle, false);  // takes the bundle
    return loaded;
}

class ShowcaseKtxRender : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer = test::OffscreenRenderer::create(64, 64);
        // A skip in SetUp keeps the test body from running, so the bodies can use the renderer
        // without checking for null.
        if (!renderer) GTEST_SKIP() << "no X display: Filament's OpenGL back-end needs one";
    }
    std::unique_ptr<test::OffscreenRenderer> renderer;
};

TEST_F(ShowcaseKtxRender, IblLoadsWithItsLevelsAndHarmonics) {
    const EquirectHdr picture = compassPanorama();
    const ShowcaseIblBake bake = bakeShowcaseIblFrom(picture);
    filament::Engine& engine = renderer->engine();
    Loaded ibl = load(engine, bake.ktx);
    ASSERT_NE(ibl.texture, nullptr);
    // Five levels run from 256 down to 16: 256, 128, 64, 32, 16.
    EXPECT_EQ(ibl.texture->getLevels(), 5u);
    EXPECT_EQ(ibl.texture->getWidth(), 256u);
    EXPECT_EQ(ibl.texture->getFormat(), filament::Texture::InternalFormat::R11F_G11F_B10F);
    ASSERT_TRUE(ibl.hasSh);
    // Computed afresh with the clamp factor 50 that the bake is expected to use; a different
    // factor in the bake would show up here as a mismatch.
    const auto expected = ibl::normalized(ibl::EnvPyramid::from(picture), 50.0).sh;
    // The file keeps the harmonics as decimal text with six significant digits, so the tolerance
    // has a relative part beside a small absolute one for values near zero.
    for (int k = 0; k < 9; ++k)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(ibl.sh[k][c], expected[k * 3 + c], 1e-5 + 1e-5 * std::abs(expected[k * 3 + c]));

    // Three bands mean nine coefficients, which is the length of the sh array.
    auto* light =
        filament::IndirectLight::Builder().reflections(ibl.texture).irradiance(3, ibl.sh.data()).build(engine);
    ASSERT_NE(light, nullptr);
    // One frame is drawn with the light in place so that the engine really uses the texture. The
    // light is then detached, destroyed, and only after that is its texture released.
    renderer->scene().setIndirectLight(light);
    (void)renderer->renderFrame();
    renderer->scene().setIndirectLight(nullptr);
    engine.destroy(light);
    engine.destroy(ibl.texture);
}

TEST_F(ShowcaseKtxRender, SkyShowsEachDirectionOfThePanorama) {
    // With nullopt the sky keeps the panorama's own radiance, which the exposure below counts on.
    const std::vector<uint8_t> sky = bakeShowcaseSkyFrom(compassPanorama(), std::nullopt);
    filament::Engine& engine = renderer->engine();
    Loaded loaded = load(engine, sky);
    ASSERT_NE(loaded.texture, nullptr);
    EXPECT_EQ(loaded.texture->getWidth(), 768u);
    EXPECT_EQ(loaded.texture->getLevels(), 1u);
    auto* skybox = filament::Skybox::Builder().environment(loaded.texture).build(engine);
    renderer->scene().setSkybox(skybox);
    filament::Camera& camera = renderer->camera();
    camera.setProjection(60.0, 1.0, 0.1, 10.0);
    // The default exposure (f/16, 1/125 s, ISO 100) against the default sky intensity of 30000
    // shows a radiance of 1 at about 0.8.
    camera.setExposure(16.0f, 1.0f / 125.0f, 100.0f);

    struct Look {
        const char* name;
        filament::math::float3 target;
        filament::math::float3 up;
        int channel;  // the brightest channel expected at the centre; -1 for yellow
    };
    // The tone mapper desaturates green the most: the test asks for a clear lead only.
    const Look looks[] = {{"+X", {1, 0, 0}, {0, 1, 0}, 0},
                          {"+Z", {0, 0, 1}, {0, 1, 0}, 2},
                          {"-X", {-1, 0, 0}, {0, 1, 0}, 1},
                          {"+Y", {0, 1, 0}, {1, 0, 0}, -1}};
    for (const auto& look : looks) {
        camera.lookAt({0, 0, 0}, look.target, look.up);
        const QImage frame = renderer->renderFrame();
        // The signs are replaced by letters to make plain file names: "+X" is saved as sky_pX.png.
        frame.save(test::outputDir("services_hdri_render") + "/sky_" +
                   QString(look.name).replace('+', 'p').replace('-', 'm') + ".png");
        // The middle of the 64 x 64 frame looks straight along the target direction, far from the
        // colour borders.
        const QRgb centre = frame.pixel(32, 32);
        const int rgb[3] = {qRed(centre), qGreen(centre), qBlue(centre)};
        // Yellow has two strong channels, so red and green are each compared with blue instead of
        // with each other.
        if (look.channel < 0) {
            EXPECT_GT(rgb[0], 2 * rgb[2]) << look.name;
            EXPECT_GT(rgb[1], 2 * rgb[2]) << look.name;
        } else {
            for (int c = 0; c < 3; ++c) {
                if (c != look.channel) {
                    EXPECT_GT(rgb[look.channel], 1.4 * rgb[c]) << look.name << " " << c;
                }
            }
        }
    }
    renderer->scene().setSkybox(nullptr);
    engine.destroy(skybox);
    engine.destroy(loaded.texture);
}

}  // namespace
}  // namespace vd
