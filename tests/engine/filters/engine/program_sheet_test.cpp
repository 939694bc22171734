// The glass, lit texture and gradient programs drawn over one picture through their wrappers,
// into a sheet written where VD_PROGRAM_SHEET points, for a person to look at.
#include "framework/canvas/canvas.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/paint.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "layers/gradient_ramp/gradient_ramp.h"
#include "layers/gradient_ramp/gradient_shape.h"
#include "engine/filters/programs/glass_shaders.h"
#include "engine/filters/programs/gradient_ramp_shader.h"
#include "engine/filters/programs/texture_lighting_shader.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace vd {
namespace {

// The picture comes from ImageMagick's convert; when that cannot start or fails, execute gives a
// non-zero code and the null image makes the test skip. The file is decoded before returning,
// since dir deletes it on the way out.
QImage wizard() {
    QTemporaryDir dir;
    const QString path = dir.filePath("wizard.png");
    if (QProcess::execute("convert", {"wizard:", "-resize", "50%", path}) != 0) return {};
    return QImage(path).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

QImage fill(const Shader& shader, QSize size) {
    QImage target(size, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared first; what the shader leaves out then
    // reads as alpha 0, which the check outside the disc relies on.
    target.fill(Qt::transparent);
    Canvas canvas(target);
    Paint paint;
    paint.shader = shader;
    canvas.drawRect(QRectF(QPointF(0, 0), size), paint);
    return target;
}

// A soft-edged disc: the glass body's thickness.
QImage discBody(int side) {
    QImage body(side, side, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x + 0.5 - side / 2.0, y + 0.5 - side / 2.0) / (side / 2.0);
            // Alpha is full out to three quarters of the radius and falls to 0 at the rim: at d =
            // 0.875 it is 0.125 * 4 = 0.5, stored as 127.
            const int a = int(std::clamp((1.0 - d) * 4.0, 0.0, 1.0) * 255);
            body.setPixel(x, y, qRgba(a, a, a, a));
        }
    return body;
}

// A normal map from the picture's brightness: its slopes tilt the normals.
QImage normalMapOf(const QImage& image) {
    QImage normals(image.size(), QImage::Format_RGBA8888_Premultiplied);
    const auto lum = [&image](int x, int y) {
        // Positions past the border clamp to it, so the slopes at the edges use the pixel itself
        // as the missing neighbour.
        return qGray(image.pixel(std::clamp(x, 0, image.width() - 1), std::clamp(y, 0, image.height() - 1))) / 255.0;
    };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double dx = (lum(x + 1, y) - lum(x - 1, y)) * 2, dy = (lum(x, y + 1) - lum(x, y - 1)) * 2;
            const double n = std::sqrt(dx * dx + dy * dy + 1);
            // The normal is (-dx, -dy, 1) over its length, with -1 to 1 mapped to 0 to 255. A flat
            // spot gives (127, 127, 255); a brightness rise of 0.25 from the left to the right
            // neighbour gives dx = 0.5, n = 1.118 and a red of 70.
            normals.setPixel(x, y, qRgb(int((-dx / n * 0.5 + 0.5) * 255), int((-dy / n * 0.5 + 0.5) * 255), int((1 / n * 0.5 + 0.5) * 255)));
        }
    return normals;
}

TEST(ProgramSheet, GlassLitTextureAndGradientDrawThroughTheirWrappers) {
    const QImage source = wizard();
    if (source.isNull()) GTEST_SKIP() << "ImageMagick is not installed";
    registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
    const QSize size = source.size();
    std::vector<std::pair<QString, QImage>> samples{{"original", source}};

    // The result of buildShader is dereferenced at once, so every wrapper used here is made ready
    // first.
    LiquidGlassShader::instance().ensureReady();
    LiquidGlassInputs liquid;
    liquid.backdrop = source;
    liquid.body = discBody(160);
    liquid.origin = QPointF(40, 80);
    liquid.size = QSizeF(160, 160);
    // The same place as origin, in fractions of the picture instead of pixels; backdropStep is one
    // pixel in those units, so both must follow the picture's size.
    liquid.backdropOrigin = QPointF(40.0 / size.width(), 80.0 / size.height());
    liquid.backdropStep = QPointF(1.0 / size.width(), 1.0 / size.height());
    liquid.refraction = 2;
    liquid.surfaceReach = 0.8;
    liquid.edgeHighlight = 0.7;
    liquid.dispersion = 0.5;
    const QImage lens = fill(*LiquidGlassShader::instance().buildShader(liquid), size);
    samples.emplace_back("liquid glass", lens);

    GlassRefractionShader::instance().ensureReady();
    GlassRefractionInputs glass;
    glass.backdrop = source;
    glass.body = discBody(160);
    glass.origin = liquid.origin;
    glass.size = liquid.size;
    glass.backdropOrigin = liquid.backdropOrigin;
    glass.backdropStep = liquid.backdropStep;
    glass.refraction = 2;
    glass.edgeWidth = 24;
    glass.edgeHighlight = 0.5;
    glass.noise = source;
    glass.frostPx = 3;
    glass.frostGrainPx = 2;
    samples.emplace_back("glass refraction", fill(*GlassRefractionShader::instance().buildShader(glass), size));

    TextureLightingShader::instance().ensureReady();
    TextureLightingInputs lit;
    lit.albedo = source;
    lit.normalMap = normalMapOf(source);
    lit.tint = 0xFFFFC080u;
    lit.tintStrength = 0.4;
    lit.roughness = 0.3;
    samples.emplace_back("lit texture", fill(*TextureLightingShader::instance().buildShader(lit), size));

    GradientRampShader::instance().ensureReady();
    // In the second list the opacity comes before the position, so the ramp fades from opaque at 0
    // to 0.2 at 1.
    const GradientRamp ramp = GradientRamp::normalized(
        {RampColorStop::fromArgb(0xFFD03020u, 0), RampColorStop::fromArgb(0xFFF0E040u, 0.5, 0.3),
         RampColorStop::fromArgb(0xFF2040C0u, 1)},
        {{1, 0}, {0.2, 1}});
    for (const GradientShape shape : {GradientShape::linear, GradientShape::radial, GradientShape::angle}) {
        const QImage gradient = fill(*GradientRampShader::instance().buildShader(
                                         true, QPointF(size.width() * 0.9, size.height() * 0.7), ramp, false, shape, 1,
                                         QPointF(size.width() * 0.3, size.height() * 0.3)),
                                     size);
        // fromUtf8 gets a bare pointer here and reads up to a null byte, so the shape names must
        // be null-terminated.
        samples.emplace_back("gradient " + QString::fromUtf8(gradientShapeName(shape).data()), gradient);
    }
    // The body starts at (40, 80) and is 160 wide, which puts its centre at (120, 160).
    EXPECT_EQ(qAlpha(lens.pixel(120, 160)), 255);  // inside the disc
    EXPECT_EQ(qAlpha(lens.pixel(5, 5)), 0);        // outside it

    // Without the variable the test ends after the two checks above and writes nothing.
    const QString target = qEnvironmentVariable("VD_PROGRAM_SHEET");
    if (target.isEmpty()) return;
    // A cell keeps 4 pixels free on each side of the picture and adds 24 rows for the top margin
    // and the label, whose baseline sits 14 rows under the picture.
    const int cellW = size.width() + 8, cellH = size.height() + 24;
    QImage sheet(int(samples.size()) * cellW, cellH, QImage::Format_RGB32);
    sheet.fill(QColor(60, 60, 60));
    QPainter painter(&sheet);
    painter.setPen(Qt::white);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int x = int(i) * cellW + 4;
        // The light ground shows through the transparent parts of a sample, which sets them apart
        // from the darker sheet.
        painter.fillRect(x, 4, size.width(), size.height(), QColor(200, 200, 200));
        painter.drawImage(x, 4, samples[i].second);
        painter.drawText(x, size.height() + 18, samples[i].first);
    }
    painter.end();
    EXPECT_TRUE(sheet.save(target));
}

}  // namespace
}  // namespace vd
