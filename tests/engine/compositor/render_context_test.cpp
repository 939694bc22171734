// The render context's scale arithmetic and the checkerboard behind transparent designs.
#include "engine/compositor/canvas_render_context.h"
#include "framework/canvas/canvas.h"
#include "services/studio_paint/checkerboard_painter.h"

#include <QImage>

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace vd {
namespace {

TEST(CanvasRenderContextTest, QuantisesOffscreenScalesUpToTheNextStep) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, double> cases[] = {{0.3, 1},  {1, 1},     {nan, 1},   {inf, 1},   {1.01, 1.25},
                                               {2, 2},    {2.01, 2.5}, {3.2, 3.5}, {3.9, 4}, {7, 4}};
    for (const auto& [x, expected] : cases) EXPECT_EQ(quantizeOffscreenScale(x), expected) << x;
}

TEST(CanvasRenderContextTest, DeviceScaleIsTheLongerTransformedUnitVector) {
    QTransform rotated;
    rotated.rotate(30);
    rotated.scale(2, 2);
    EXPECT_NEAR(CanvasRenderContext::deviceScaleOf(rotated), 2, 1e-12);
    EXPECT_NEAR(CanvasRenderContext::deviceScaleOf(QTransform::fromScale(3, 0.5)), 3, 1e-12);
    glm::dmat4 m = glm::rotate(glm::dmat4(1.0), std::numbers::pi / 6, glm::dvec3(0, 0, 1));
    m = glm::scale(m, glm::dvec3(2, 2, 1));
    EXPECT_NEAR(CanvasRenderContext::deviceScaleOf(m), 2, 1e-12);
    m[0][0] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(CanvasRenderContext::deviceScaleOf(m)));
}

TEST(CanvasRenderContextTest, ARasterScaleScopePutsThePreviousScaleBackWhenPaintingThrows) {
    CanvasRenderContext::instance().setRasterScale(1.5);
    try {
        const ScopedRasterScale scope(3);
        EXPECT_EQ(CanvasRenderContext::instance().rasterScale(), 3);
        throw std::runtime_error("painting failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(CanvasRenderContext::instance().rasterScale(), 1.5);
    CanvasRenderContext::instance().setRasterScale(1);
}

TEST(CanvasRenderContextTest, ACheckerboardStartsAtItsRectanglesCorner) {
    QImage image(80, 48, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    {
        Canvas canvas(image);
        paintCheckerboard(canvas, QRectF(5, 5, 64, 32), 0xFF0000FFu, 0xFFFF0000u);
    }
    EXPECT_EQ(image.pixelColor(4, 4).alpha(), 0) << "nothing outside the rectangle";
    EXPECT_EQ(image.pixelColor(5, 5).rgba(), 0xFFFF0000u) << "the first cell starts at (5, 5)";
    EXPECT_EQ(image.pixelColor(20, 20).rgba(), 0xFFFF0000u);
    EXPECT_EQ(image.pixelColor(21, 5).rgba(), 0xFF0000FFu) << "the second cell starts 16 units along";
    EXPECT_EQ(image.pixelColor(5, 21).rgba(), 0xFF0000FFu);
    EXPECT_EQ(image.pixelColor(21, 21).rgba(), 0xFFFF0000u);
}

TEST(CanvasRenderContextTest, TheCheckerboardKeepsTheTilesOfTheLastEightColourPairs) {
    const auto first = checkerboardTile(0xFF000001u, 0xFFFFFFFFu);
    EXPECT_EQ(checkerboardTile(0xFF000001u, 0xFFFFFFFFu), first) << "a pair's tile is made once";
    EXPECT_EQ(first->pixelColor(0, 0).rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(first->pixelColor(16, 0).rgba(), 0xFF000001u);
    std::shared_ptr<const QImage> last;
    for (std::uint32_t pair = 2; pair <= 9; ++pair) last = checkerboardTile(0xFF000000u | pair, 0xFFFFFFFFu);
    EXPECT_EQ(checkerboardTile(0xFF000009u, 0xFFFFFFFFu), last);
    EXPECT_NE(checkerboardTile(0xFF000001u, 0xFFFFFFFFu), first) << "the ninth pair evicted the first, which is made again";
}

}  // namespace
}  // namespace vd
