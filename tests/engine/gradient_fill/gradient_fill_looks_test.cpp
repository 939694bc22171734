// The five gradient shapes through the ramp program and through the fallback, kept side by side
// to be looked at; the linear shape agrees between the two.
#include "engine/gradient_fill/gradient_fill_painter.h"

#include "engine/filters/programs/gradient_ramp_program.h"
#include "engine/filters/programs/gradient_ramp_shader.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/fragment_program.h"
#include "layers/base/layer_render_context.h"
#include "layers/gradient_fill/gradient_fill_layer.h"
#include "support/keep_for_look.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace vd {
namespace {

// Paints five gradient shapes twice with the same layers, first by the fallback and then by the
// ramp program, and puts both sets on one sheet. Which road is taken depends on whether the
// program is registered when a layer renders, so the fallback set has to be painted first. Only
// the linear shape is compared by number; the other four are there for the eye.
constexpr int kCell = 160;

// Renders one layer into an image of its own. Nothing here picks the road: the same call gives the
// fallback or the program's picture depending on what is registered and ready.
QImage paintedShape(GradientShape shape) {
    LayerCommon common;
    common.id = "g";
    common.bounds = QRectF(0, 0, kCell, kCell);
    GradientFillFields fields;
    fields.ramp = GradientRamp::normalized({RampColorStop::fromArgb(0xFFFF7A00u, 0),
                                            RampColorStop::fromArgb(0xFF1E88E5u, 0.6, 0.3),
                                            RampColorStop::fromArgb(0xFF2E1A47u, 1)},
                                           {});
    fields.shape = shape;
    // Linear and reflected begin near the left edge so that the ramp has room to run across the
    // cell; the other three spread from the centre.
    fields.origin = shape == GradientShape::linear || shape == GradientShape::reflected ? QPointF(0.1, 0.5)
                                                                                         : QPointF(0.5, 0.5);
    fields.angleDeg = 20;
    fields.scale = shape == GradientShape::linear ? 0.8 : 0.5;
    // Dithering would shift single pixels and blur the comparison between the two roads.
    fields.dither = false;
    const GradientFillLayer layer(std::move(common), fields);
    QImage image(kCell, kCell, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    Canvas canvas(image);
    layer.render(canvas, LayerRenderContext{});
    return image;
}

TEST(GradientFillLooks, ShapesThroughTheProgramAndTheFallback) {
    // Held to the end of the test, since both rounds of painting need the painter installed.
    const Subscription painting = installGradientFillPainting();
    const GradientShape shapes[] = {GradientShape::linear, GradientShape::radial, GradientShape::angle,
                                    GradientShape::reflected, GradientShape::diamond};
    std::vector<QImage> fallback;
    // Has to stay above the registration: afterwards the same calls go through the program.
    for (GradientShape shape : shapes) fallback.push_back(paintedShape(shape));
    registerGradientRampProgram(FragmentProgramRegistry::shared());
    // Readiness is asserted before the second round. Otherwise that round could paint by the
    // fallback again, and the comparison would pass by setting the fallback against itself.
    GradientRampShader::instance().ensureReady();
    ASSERT_TRUE(GradientRampShader::instance().isReady());
    std::vector<QImage> programmed;
    for (GradientShape shape : shapes) programmed.push_back(paintedShape(shape));

    QImage sheet(kCell * 5, kCell * 2, QImage::Format_RGBA8888);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < 5; ++i) {
        // Top row the program, bottom row the fallback, one shape per column.
        painter.drawImage(i * kCell, 0, programmed[i]);
        painter.drawImage(i * kCell, kCell, fallback[i]);
    }
    // The painter has to let go of the sheet before it is handed on to be kept.
    painter.end();
    test::keepForLook(sheet, "gradient_fill_shapes");

    // Linear: both roads run the same colours along the same line (the program follows the
    // midpoints, so a few levels apart in between).
    int64_t far = 0;
    for (int y = 0; y < kCell; y += 4)
        for (int x = 0; x < kCell; x += 4) {
            const QRgb a = programmed[0].pixel(x, y), b = fallback[0].pixel(x, y);
            // Adds 1 for each pixel whose three channel differences sum to more than 60:
            // differences of 20, 20 and 20 do not count, 20, 20 and 21 do.
            far += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 60;
        }
    // Every fourth pixel of 160 gives 40 x 40 = 1600 samples, of which fewer than 400 may be far
    // apart.
    EXPECT_LT(far, 40 * 40 / 4);
    // This pixel lies left of the origin, before the ramp starts, so both roads show the first
    // stop's plain colour and must agree exactly.
    EXPECT_EQ(programmed[0].pixel(0, 80), fallback[0].pixel(0, 80));
}

}  // namespace
}  // namespace vd
