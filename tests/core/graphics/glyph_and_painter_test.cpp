#include "core/graphics/copy_glyph.h"
#include "core/graphics/forget_image_shader.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace vd {
namespace {

QImage paintGlyph(const QRectF& box, QSize canvas) {
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(copyGlyphPath(box), Qt::black);
    return image;
}

bool isInk(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 100;
}

TEST(CopyGlyph, TwoOverlappingSheetsFittedAndCentredInTheBox) {
    // A wide box: the glyph takes the shorter side and sits in the middle.
    const QImage image = paintGlyph(QRectF(20, 10, 240, 120), QSize(280, 140));
    image.save(test::outputDir("core_graphics") + "/copy_glyph.png");
    const QRectF bounds = copyGlyphPath(QRectF(20, 10, 240, 120)).boundingRect();
    EXPECT_NEAR(bounds.center().x(), 140.0, 1.0);
    EXPECT_NEAR(bounds.center().y(), 70.0, 1.0);
    EXPECT_LE(bounds.width(), 120.0);
    EXPECT_GE(bounds.width(), 90.0);
    // Grid 24 -> scale 5: front sheet outline at x = 15 + 3 x 5, back sheet top at y = 10 + 3 x 5.
    EXPECT_TRUE(isInk(image, 95, 110));   // front sheet's left edge
    EXPECT_TRUE(isInk(image, 150, 25));   // back sheet's top edge
    EXPECT_FALSE(isInk(image, 125, 85));  // inside the front sheet: empty
    EXPECT_TRUE(isInk(image, 185, 60));   // back sheet's right edge
    EXPECT_FALSE(isInk(image, 120, 70));  // back sheet's left edge, hidden by the front sheet
    EXPECT_TRUE(copyGlyphPath(QRectF(0, 0, 0, 10)).isEmpty());
}

TEST(ForgetImageShader, PainterLetsGoOfTheImageItLastPaintedWith) {
    QImage texture(8, 8, QImage::Format_ARGB32);
    texture.fill(Qt::red);
    QImage target(32, 32, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter painter(&target);
    painter.setBrush(QBrush(texture));
    painter.drawRect(0, 0, 16, 16);
    EXPECT_FALSE(texture.isDetached());  // the brush shares it
    forgetImageShader(painter);
    EXPECT_TRUE(texture.isDetached());
    painter.end();
    // Nothing visible was painted by the call.
    EXPECT_EQ(target.pixel(20, 20), QColor(Qt::white).rgb());
}

}  // namespace
}  // namespace vd
