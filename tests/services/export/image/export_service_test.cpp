// Still PNGs judged by pngcheck: channels, the sRGB profile chunk and its name, the matte.
#include "services/export/image/export_service.h"
#include "services/export/image/png_encoder.h"

#include "support/png_check.h"

#include <QColorSpace>
#include <QImage>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(ExportServiceTest, AnOpaqueStillIsRgbWithTheSrgbProfile) {
    QImage image(6, 4, QImage::Format_RGBA8888);
    image.fill(QColor(10, 20, 30, 128));
    const QByteArray png = QCoro::waitFor(ExportService().encode(image, {}, QColor(0, 0, 0)));
    const QString report = test::pngcheck(png);
    EXPECT_TRUE(report.contains("6 x 4 image, 24-bit RGB, non-interlaced")) << report.toStdString();
    EXPECT_TRUE(report.contains("profile name = sRGB IEC61966-2.1")) << report.toStdString();
    const QImage decoded = QImage::fromData(png);
    EXPECT_EQ(decoded.pixel(0, 0), qRgb(5, 10, 15));  // 128 of 255 over black, whole-number division
    EXPECT_TRUE(decoded.colorSpace().isValid());
    EXPECT_EQ(decoded.colorSpace().primaries(), QColorSpace::Primaries::SRgb);
}

TEST(ExportServiceTest, WithoutAMatteTheStillKeepsAlpha) {
    QByteArray rgba(2 * 2 * 4, 0);
    rgba[3] = static_cast<char>(200);
    const QByteArray png = QCoro::waitFor(ExportService().encodeRgba(rgba, 2, 2));
    const QString report = test::pngcheck(png);
    EXPECT_TRUE(report.contains("32-bit RGB+alpha")) << report.toStdString();
    EXPECT_TRUE(report.contains("iCCP"));
}

TEST(ExportServiceTest, MatteLaysEveryPixelOntoTheColour) {
    struct Case {
        uint8_t r, a;
        QColor matte;
        uint8_t red;
    };
    for (const Case& c : {Case{255, 128, QColor(0, 0, 0), 128}, Case{9, 0, QColor(40, 50, 60), 40},
                          Case{9, 255, QColor(40, 50, 60), 9}, Case{200, 1, QColor(255, 255, 255), 254}}) {
        const QByteArray in(QByteArray::fromRawData(reinterpret_cast<const char*>(&c.r), 1) + QByteArray(2, 0) +
                            QByteArray(1, static_cast<char>(c.a)));
        const QByteArray out = flattenOntoMatte(in, c.matte);
        EXPECT_EQ(static_cast<uint8_t>(out[0]), c.red) << int(c.r) << "/" << int(c.a);
        EXPECT_EQ(static_cast<uint8_t>(out[3]), 255);
    }
}

TEST(ExportServiceTest, RefusesPixelsThatDoNotMatchTheSize) {
    EXPECT_THROW(encodePng({QByteArray(15, 0), 2, 2}), std::invalid_argument);
    EXPECT_THROW(ExportService::readStraightRgba(QImage()), std::runtime_error);
}

}  // namespace
}  // namespace vd
