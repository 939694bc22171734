// A flattened design written as a still: the picture the flatten makes goes through the PNG writer
// as it is, checked by pngcheck.
#include "engine/flatten/document_flatten.h"
#include "services/export/image/export_service.h"

#include "support/png_check.h"
#include "support/settle_task.h"


#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(FlattenedStillTest, ATransparentDesignKeepsAlphaAndAMatteMakesItOpaqueRgb) {
    EditorDocumentState doc;
    doc.canvasSize = QSizeF(300, 200);
    doc.backgroundFill = SolidFill{0x80FF0000u};  // half-transparent red
    doc.isBackgroundTransparent = false;
    FlattenOptions half;
    half.scale = 0.5;
    const QImage image = test::settle(flattenLayers(doc, half));

    const QByteArray withAlpha = test::settle(ExportService().encode(image));
    const QString alphaReport = test::pngcheck(withAlpha);
    EXPECT_TRUE(alphaReport.contains("150 x 100 image, 32-bit RGB+alpha")) << alphaReport.toStdString();
    // Straight alpha in the file: the red survives the premultiplied flatten.
    const QImage decoded = QImage::fromData(withAlpha);
    EXPECT_NEAR(qRed(decoded.pixel(10, 10)), 255, 1);
    EXPECT_NEAR(qAlpha(decoded.pixel(10, 10)), 128, 1);

    const QByteArray matted = test::settle(ExportService().encode(image, {}, QColor(0, 0, 0)));
    const QString opaqueReport = test::pngcheck(matted);
    EXPECT_TRUE(opaqueReport.contains("150 x 100 image, 24-bit RGB")) << opaqueReport.toStdString();
    EXPECT_TRUE(opaqueReport.contains("profile name = sRGB IEC61966-2.1")) << opaqueReport.toStdString();
    EXPECT_NEAR(qRed(QImage::fromData(matted).pixel(149, 99)), 128, 1);
}

}  // namespace
}  // namespace vd
