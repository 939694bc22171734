#include "core/theme/surface_edge_light.h"
#include "core/theme/app_theme_option.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <set>
#include <utility>

namespace vd {
namespace {

TEST(EdgeLightDepth, BandsByHeight) {
    struct Case {
        double h, bottom, top;
    };
    const Case cases[] = {
        {1000, 240, 150}, {400, 180, 30}, {300, 135, 0},
        {0, 0, 0},        {-5, 0, 0},     {2, 0.9, 0},  // bottom never exceeds the height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        EXPECT_DOUBLE_EQ(edgeLightDepth(SurfaceLightEdge::bottom, c.h), c.bottom);
        EXPECT_DOUBLE_EQ(edgeLightDepth(SurfaceLightEdge::top, c.h), c.top);
    }
}

QImage paintSurface(const TessarynPalette& palette, QSize size, uint32_t base,
                    std::set<SurfaceLightEdge> edges = {SurfaceLightEdge::top, SurfaceLightEdge::bottom}) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgba(base));
    QPainter painter(&image);
    SurfaceEdgeLightPainter(palette, std::move(edges)).paint(painter, QSizeF(size));
    return image;
}

int brightness(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return qRed(c) + qGreen(c) + qBlue(c);
}

TEST(SurfaceEdgeLight, BandsGlowAtTheEdgesFadeInwardsAndToTheSides) {
    const TessarynPalette& palette = appThemeOption(AppThemeId::dark).palette;
    const QImage image = paintSurface(palette, QSize(600, 1000), palette.background);
    image.save(test::outputDir("core_theme") + "/edge_light_dark.png");
    const int plain = brightness(image, 300, 500);
    EXPECT_EQ(image.pixel(300, 500), QColor::fromRgba(palette.background).rgb());
    // Bottom band: 240 deep, strongest at the edge line, fading upwards.
    EXPECT_GT(brightness(image, 300, 999), brightness(image, 300, 990));
    EXPECT_GT(brightness(image, 300, 990), brightness(image, 300, 900));
    EXPECT_GT(brightness(image, 300, 900), plain);
    EXPECT_EQ(image.pixel(300, 755), image.pixel(300, 500));  // above the band
    // Top band: 150 deep, weaker than the bottom one.
    EXPECT_GT(brightness(image, 300, 0), plain);
    EXPECT_LT(brightness(image, 300, 0), brightness(image, 300, 999));
    EXPECT_EQ(image.pixel(300, 155), image.pixel(300, 500));
    // Side fade: the corners stay (almost) untouched, the glow builds over the first 96 px.
    EXPECT_LE(brightness(image, 0, 999) - plain, 3);
    EXPECT_LT(brightness(image, 40, 990), brightness(image, 300, 990));
    // The band follows the accent gradient across: purple on the left, amber on the right.
    const QRgb left = image.pixel(100, 998);
    const QRgb right = image.pixel(500, 998);
    EXPECT_GT(qBlue(left), qBlue(right));
    EXPECT_GT(qGreen(right), qGreen(left));
}

TEST(SurfaceEdgeLight, LightPaletteAndEmptySurfaces) {
    const TessarynPalette& palette = appThemeOption(AppThemeId::light).palette;
    paintSurface(palette, QSize(400, 400), palette.background)
        .save(test::outputDir("core_theme") + "/edge_light_light.png");

    // At 300 px high only the bottom band (135 px) is lit.
    const QImage shortSurface = paintSurface(palette, QSize(400, 300), 0xFF123456);
    EXPECT_EQ(shortSurface.pixel(200, 0), QColor::fromRgba(0xFF123456).rgb());
    EXPECT_EQ(shortSurface.pixel(200, 160), QColor::fromRgba(0xFF123456).rgb());
    EXPECT_NE(shortSurface.pixel(200, 299), QColor::fromRgba(0xFF123456).rgb());

    QImage target(10, 10, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter painter(&target);
    paintSurfaceEdgeLight(painter, QRectF(0, 0, 10, 0), palette);
    paintSurfaceEdgeLight(painter, QRectF(0, 0, 0, 10), palette);
    painter.end();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(target.pixel(x, y), QColor(Qt::white).rgb());
}

TEST(SurfaceEdgeLight, PainterLightsOnlyItsEdges) {
    const TessarynPalette& palette = appThemeOption(AppThemeId::dark).palette;
    const QSize size(600, 1000);
    const QImage both = paintSurface(palette, size, palette.background);
    const QImage bottomOnly = paintSurface(palette, size, palette.background, {SurfaceLightEdge::bottom});
    const QImage topOnly = paintSurface(palette, size, palette.background, {SurfaceLightEdge::top});
    const QImage none = paintSurface(palette, size, palette.background, {});
    const QRgb plain = QColor::fromRgba(palette.background).rgb();
    EXPECT_EQ(bottomOnly.pixel(300, 0), plain);
    EXPECT_EQ(bottomOnly.pixel(300, 999), both.pixel(300, 999));
    EXPECT_EQ(topOnly.pixel(300, 0), both.pixel(300, 0));
    EXPECT_EQ(topOnly.pixel(300, 999), plain);
    EXPECT_EQ(none.pixel(300, 0), plain);
    EXPECT_EQ(none.pixel(300, 999), plain);
}

TEST(SurfaceEdgeLight, RepaintsForAnotherPaletteOrOtherEdges) {
    const TessarynPalette& dark = appThemeOption(AppThemeId::dark).palette;
    const SurfaceEdgeLightPainter a(dark, {SurfaceLightEdge::top, SurfaceLightEdge::bottom});
    const SurfaceEdgeLightPainter same(dark, {SurfaceLightEdge::top, SurfaceLightEdge::bottom});
    const SurfaceEdgeLightPainter other(appThemeOption(AppThemeId::midnight).palette,
                                        {SurfaceLightEdge::top, SurfaceLightEdge::bottom});
    EXPECT_FALSE(same.shouldRepaint(a));
    EXPECT_TRUE(other.shouldRepaint(a));
    EXPECT_TRUE(SurfaceEdgeLightPainter(dark, {SurfaceLightEdge::bottom}).shouldRepaint(a));
}

}  // namespace
}  // namespace vd
