// The region blur's geometry and its effect on a frame's pixels.
#include "services/export/showcase/showcase_region_blur.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

ShowcaseBlurKey key(double cx, double cy, double radius, double feather, double strength) {
    return ShowcaseBlurKey{cx, cy, radius, feather, strength};
}

// Vertical stripes of 0 and 255, two pixels wide: blur turns them grey.
QByteArray stripes(int w, int h) {
    QByteArray rgba(qsizetype{w} * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            char* p = rgba.data() + (qsizetype{y} * w + x) * 4;
            p[0] = p[1] = p[2] = static_cast<char>((x / 2) % 2 ? 255 : 0);
            p[3] = static_cast<char>(255);
        }
    return rgba;
}

int red(const QByteArray& rgba, int w, int x, int y) {
    return static_cast<uint8_t>(rgba[(qsizetype{y} * w + x) * 4]);
}

TEST(ShowcaseRegionBlurTest, ParamsFollowTheFrame) {
    const auto big = ShowcaseRegionBlurParams::of(QSizeF(1080, 1920), key(0.5, 0.5, 1.5, 0.5, 0.012));
    EXPECT_DOUBLE_EQ(big.outerRadius, 1620);
    EXPECT_DOUBLE_EQ(big.innerRadius, 810);
    EXPECT_NEAR(big.sigma, 23.04, 1e-9);
    EXPECT_NEAR(ShowcaseRegionBlurParams::of(QSizeF(2160, 3840), key(0.5, 0.5, 1.5, 0.5, 0.012)).sigma, 46.08, 1e-9);
    EXPECT_DOUBLE_EQ(ShowcaseRegionBlurParams::of(QSizeF(100, 200), key(0, 0, 0.001, 0, 0)).outerRadius, 2);
    EXPECT_EQ(ShowcaseRegionBlurParams::of(QSizeF(100, 200), key(2, -1, 0.3, 1, 0.01)).center, QPointF(100, 0));
}

TEST(ShowcaseRegionBlurTest, SharpInsideBlurredOutsideClampedAtTheEdges) {
    const int w = 96, h = 96;
    const QByteArray frame = stripes(w, h);
    EXPECT_EQ(showcaseRegionBlurred(frame, QSize(w, h), key(0.5, 0.5, 0.2, 0, 0)), frame);

    // Sharp region in the top-left corner, radius 0.25 × 96 = 24 px, hard edge.
    const QByteArray out = showcaseRegionBlurred(frame, QSize(w, h), key(0, 0, 0.25, 0, 0.04));
    for (const int x : {0, 1, 2, 3, 8, 10}) EXPECT_EQ(red(out, w, x, 4), red(frame, w, x, 4)) << x;
    for (const int x : {60, 62, 64, 70}) EXPECT_NEAR(red(out, w, x, 90), 128, 20) << x;

    // A uniform frame keeps its colour right up to the edge: the blur clamps, it does not darken.
    QByteArray grey(qsizetype{w} * h * 4, static_cast<char>(200));
    for (qsizetype i = 3; i < grey.size(); i += 4) grey[i] = static_cast<char>(255);
    const QByteArray blurred = showcaseRegionBlurred(grey, QSize(w, h), key(0.5, 0.5, 0.02, 0, 0.05));
    EXPECT_EQ(red(blurred, w, 0, 0), 200);
    EXPECT_EQ(red(blurred, w, w - 1, h - 1), 200);
}

}  // namespace
}  // namespace vd
