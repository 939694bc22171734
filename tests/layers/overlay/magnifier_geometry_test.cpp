// The magnifier's lens outline, its surface exponent, where the glass samples the backdrop and
// the glass parameters.
#include "layers/overlay/magnifier_geometry.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(MagnifierGeometry, SurfaceExponentFollowsTheCorners) {
    struct Case {
        QRectF lens;
        ShapeType shape;
        double radius;
        double exponent;
    };
    const Case cases[] = {
        {{0, 0, 100, 60}, ShapeType::rectangle, 15, 3},
        {{0, 0, 100, 60}, ShapeType::rectangle, 40, 2},  // limited to half the shorter side
        {{0, 0, 100, 60}, ShapeType::rectangle, 0, 4},
        {{0, 0, 0, 60}, ShapeType::rectangle, 10, 4},
        {{0, 0, 100, 60}, ShapeType::ellipse, 15, 2},
        {{0, 0, 100, 60}, ShapeType::star, 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(magnifierSurfaceExponent(c.lens, c.shape, c.radius), c.exponent)
            << c.lens.width() << "x" << c.lens.height() << " radius " << c.radius;
}

TEST(MagnifierGeometry, LensOutlines) {
    const QRectF rect(10, 20, 100, 60);
    // A star is an oval lens, like an ellipse.
    const QPainterPath star = magnifierLensPath(rect, ShapeType::star, 0);
    EXPECT_EQ(star.boundingRect(), rect);
    EXPECT_TRUE(star.contains(rect.center()));
    EXPECT_FALSE(star.contains(QPointF(12, 22))) << "the corner is outside the oval";
    // A rounded rectangle: the corner radius less the inset, within the shrunk rectangle.
    const QPainterPath rounded = magnifierLensPath(rect, ShapeType::rectangle, 20, 4);
    EXPECT_EQ(rounded.boundingRect(), rect.adjusted(4, 4, -4, -4));
    EXPECT_FALSE(rounded.contains(QPointF(15, 25)));
    EXPECT_TRUE(rounded.contains(QPointF(30, 40)));
    EXPECT_TRUE(magnifierLensPath(rect, ShapeType::rectangle, 0).contains(QPointF(10.5, 20.5)));
    // An inset that swallows the rectangle, or an empty one, leaves no outline.
    EXPECT_TRUE(magnifierLensPath(rect, ShapeType::ellipse, 0, 30).isEmpty());
    EXPECT_TRUE(magnifierLensPath(QRectF(0, 0, 0, 50), ShapeType::rectangle, 0).isEmpty());
}

TEST(MagnifierGeometry, GlassUvAndParameters) {
    const MagnifierGlassUv uv = magnifierGlassUv(QSizeF(400, 200), QRectF(100, 50, 40, 20), QRectF(0, 0, 80, 40));
    EXPECT_DOUBLE_EQ(uv.origin.x(), 0.25);
    EXPECT_DOUBLE_EQ(uv.origin.y(), 0.25);
    // Half a backdrop pixel per lens unit (zoom 2), in texture coordinates.
    EXPECT_DOUBLE_EQ(uv.scale.x(), 0.5 / 400);
    EXPECT_DOUBLE_EQ(uv.scale.y(), 0.5 / 200);
    const MagnifierGlassParams params = magnifierGlassParams(2, 5, -1);
    EXPECT_EQ(params.dispersion, 1);
    EXPECT_EQ(params.refraction, 3);
    EXPECT_EQ(params.edgeHighlight, 0.7);
    EXPECT_EQ(params.surfaceReach, 0);
}

}  // namespace
}  // namespace vd
