#include "engine/hdri/envmap/hdri_prefilter.h"
#include "engine/hdri/envmap/sky_tone_map.h"
#include "support/test_paths.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vd {
namespace {

EquirectHdr picture(int w, int h, float value) {
    return EquirectHdr{w, h, std::vector<float>(static_cast<size_t>(w) * h * 3, value)};
}

double meanIrradianceLuminance(const EnvMapData& map) {
    double sum = 0;
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 32; ++j) {
            double d[3];
            equirectUvToDir(d, (j + 0.5) / 32, (i + 0.5) / 16);
            float e[3];
            map.evaluateSh(e, d[0], d[1], d[2]);
            sum += 0.2126 * e[0] + 0.7152 * e[1] + 0.0722 * e[2];
        }
    return sum / 512;
}

TEST(HdriPrefilter, AreaResampleUsesWholeNumberBoxes) {
    EquirectHdr hdr = picture(1024, 512, 0.0f);
    for (int x = 0; x < 4; ++x) hdr.pixels[x * 3] = 4.0f;  // top-left 4 x 1 of a 4 x 4 box
    const auto map = hdri_detail::areaResample(hdr, 256, 128);
    EXPECT_FLOAT_EQ(map[0], 1.0f);
    EXPECT_FLOAT_EQ(map[3], 0.0f);
    // A smaller source repeats texels.
    EquirectHdr small = picture(2, 1, 0.0f);
    small.pixels[3] = 7.0f;
    const auto big = hdri_detail::areaResample(small, 4, 2);
    EXPECT_EQ(big, (std::vector<float>{0, 0, 0, 0, 0, 0, 7, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 7, 0, 0}));
}

TEST(HdriPrefilter, NormalisesBrightnessAndTurnsTheKeyToTheStudioAzimuth) {
    // A dim sky with one bright patch to the side.
    EquirectHdr hdr = picture(512, 256, 0.3f);
    for (int y = 100; y < 108; ++y)
        for (int x = 400; x < 408; ++x) {
            float* p = hdr.pixels.data() + (y * 512 + x) * 3;
            p[0] = 50.0f, p[1] = 40.0f, p[2] = 30.0f;
        }
    const EnvMapData map = prefilterHdri(hdr);
    ASSERT_EQ(map.width, 256);
    ASSERT_EQ(map.height, 128);
    ASSERT_EQ(map.pixels.size(), 256u * 128 * 3);
    ASSERT_EQ(map.sh.size(), 27u);
    EXPECT_NEAR(meanIrradianceLuminance(map), 0.28, 1e-4);
    EXPECT_NEAR(std::atan2(map.keyLightDirection[0], -map.keyLightDirection[2]), studioAzimuth(), 1e-9);
    EXPECT_NEAR(studioAzimuth(), 2.431322, 1e-6);
    // The key is the patch's texel nearest the horizon (rows 50..53, columns 200..203 of the map),
    // the first of equal scores in scan order.
    double d[3];
    equirectUvToDir(d, (200 + 0.5) / 256, (53 + 0.5) / 128);
    EXPECT_NEAR(map.keyLightDirection[1], d[1], 1e-12);
    EXPECT_NEAR(map.rotationOffset * 2 * std::numbers::pi, studioAzimuth() - std::atan2(d[0], -d[2]), 1e-12);
    EXPECT_NEAR(0.2126 * map.keyLightColor[0] + 0.7152 * map.keyLightColor[1] + 0.0722 * map.keyLightColor[2], 1.0,
                1e-9);
}

TEST(HdriPrefilter, BlackPictureKeepsGainOneAndTakesTheFirstTexel) {
    const EnvMapData map = prefilterHdri(picture(64, 32, 0.0f));
    double d[3];
    equirectUvToDir(d, 0.5 / 256, 0.5 / 128);
    EXPECT_NEAR(map.keyLightDirection[1], d[1], 1e-12);
    EXPECT_EQ(map.keyLightColor, (std::array<double, 3>{1, 1, 1}));
    for (float v : map.pixels) ASSERT_EQ(v, 0.0f);
}

TEST(HdriPrefilter, SkyPictureSizesAndExposure) {
    EXPECT_EQ(hdri_detail::encodeToneMapped(0.0), 0);
    EXPECT_EQ(hdri_detail::encodeToneMapped(1e9), 255);
    EXPECT_EQ(hdri_detail::encodeToneMapped(0.18), 109);  // 0.18 / 1.18 through the sRGB curve
    struct Case {
        int w, h, outW, outH;
    };
    const Case cases[] = {{1024, 512, 1024, 512},
                          {2048, 1024, 2048, 1024},
                          {2049, 1000, 2048, 1000},
                          {2049, 998, 2048, 998},
                          {4098, 1001, 2048, 500},
                          {4096, 2048, 2048, 1024},
                          {3, 1, 3, 1}};
    for (const auto& c : cases) {
        const auto jpeg = tonemapToJpg(picture(c.w, c.h, 2.0f));
        QImage image;
        ASSERT_TRUE(image.loadFromData(jpeg.data(), static_cast<int>(jpeg.size()), "JPEG")) << c.w;
        EXPECT_EQ(image.width(), c.outW);
        EXPECT_EQ(image.height(), c.outH);
        EXPECT_FALSE(image.hasAlphaChannel());
        // Exposed on its own median: a flat picture maps to the code of 0.18.
        EXPECT_NEAR(qRed(image.pixel(0, 0)), 109, 2);
    }
    EXPECT_DOUBLE_EQ(hdri_detail::medianLuminance(picture(64, 32, 0.0f)), 1.0);
}

}  // namespace
}  // namespace vd
