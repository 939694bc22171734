// The cursor channel: which cursor each method sets, the image cursors' first-definition rule,
// and the drawn pictures (written out for a person to look at).
#include "service_client_fixture.h"

#include "runner/services/cursor_channel.h"
#include "runner/services/cursor_images.h"

#include "framework/channels/channel_names.h"
#include "support/test_paths.h"

#include <QBuffer>
#include <QPainter>
#include <QPixmap>

namespace vd::test {
namespace {

EncodableBytes pngOf(const QColor& colour, int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return EncodableBytes(bytes.begin(), bytes.end());
}

class CursorChannelTest : public ServiceClientFixture {
  protected:
    void set(const std::string& method, const EncodableValue& arguments = {}) {
        const size_t before = shown.size();
        EXPECT_EQ(call(channels::kCursor, method, arguments), MethodResponse::success({})) << method;
        EXPECT_EQ(shown.size(), before + 1) << method;
    }
    QImage lastImage() const {
        return shown.back().pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    std::vector<QCursor> shown;
    CursorChannel channel{host, [this](const QCursor& cursor) { shown.push_back(cursor); }};
};

TEST_F(CursorChannelTest, SetsTheRotationCursorOfTheOctantModuloEight) {
    const struct {
        EncodableValue argument;
        int octant;
    } cases[] = {{int64_t{9}, 1}, {int64_t{-1}, 7}, {EncodableValue(), 0}, {"3", 0}, {3.0, 3}};
    for (const auto& c : cases) {
        set("setRotate", c.argument);
        EXPECT_EQ(lastImage(), rotateCursorImage(c.octant).image) << c.octant;
        EXPECT_EQ(shown.back().hotSpot(), QPoint(12, 12));
    }
}

TEST_F(CursorChannelTest, KeepsTheFirstImageCursorOfAName) {
    set("setImageCursor", args({{"name", "brush"}, {"png", EncodableBytes{1, 2, 3}}}));
    EXPECT_EQ(shown.back().shape(), Qt::CrossCursor);
    set("setImageCursor",
        args({{"name", "brush"}, {"png", pngOf(Qt::red, 8)}, {"side", 16.0}, {"hotX", 4}, {"hotY", 5.0}}));
    EXPECT_EQ(shown.back().shape(), Qt::BitmapCursor);
    EXPECT_EQ(shown.back().pixmap().size(), QSize(16, 16));
    EXPECT_EQ(shown.back().hotSpot(), QPoint(4, 5));
    set("setImageCursor", args({{"name", "brush"}, {"png", pngOf(Qt::blue, 8)}, {"side", 40.0}}));
    EXPECT_EQ(shown.back().pixmap().size(), QSize(16, 16));
    EXPECT_EQ(lastImage().pixelColor(8, 8), QColor(Qt::red));

    EXPECT_EQ(call(channels::kCursor, "setImageCursor", args({{"png", pngOf(Qt::red, 8)}})),
              MethodResponse::success({}));
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(CursorChannelTest, SetsTheOtherCursors) {
    set("setResizeUpLeftDownRight");
    EXPECT_EQ(shown.back().shape(), Qt::SizeFDiagCursor);
    set("setResizeUpRightDownLeft");
    EXPECT_EQ(shown.back().shape(), Qt::SizeBDiagCursor);
    set("setZoomIn");
    EXPECT_EQ(lastImage(), zoomCursorImage(true).image);
    EXPECT_EQ(shown.back().hotSpot(), QPoint(10, 10));
    set("setEyedropper");
    EXPECT_EQ(shown.back().hotSpot(), QPoint(3, 21));
    set("reset");
    EXPECT_EQ(shown.back().shape(), Qt::ArrowCursor);
    EXPECT_EQ(call(channels::kCursor, "setzoomin").kind, MethodResponse::Kind::NotImplemented);
}

TEST(CursorImagesTest, DrawsWhereTheHotSpotsPoint) {
    // Zoom: the lens centre is white inside, the rim black; the minus sign crosses the centre.
    const QImage zoomOut = zoomCursorImage(false).image;
    EXPECT_EQ(qAlpha(zoomOut.pixel(10, 7)), 230);  // lens interior above the sign (y down), white at 0.9
    EXPECT_GT(qRed(zoomOut.pixel(10, 7)), 200);
    EXPECT_LT(qRed(zoomOut.pixel(8, 10)), 60);  // the minus, on the hot spot's row
    const QImage zoomIn = zoomCursorImage(true).image;
    EXPECT_LT(qRed(zoomIn.pixel(10, 7)), 60);  // the plus's upright
    // Eyedropper: the tip at the hot spot is drawn, the far corner is empty.
    const QImage dropper = eyedropperCursorImage().image;
    EXPECT_GT(qAlpha(dropper.pixel(4, 20)), 0);
    EXPECT_EQ(qAlpha(dropper.pixel(22, 22)), 0);
    // Rotation octant 0 arcs over the top; octant 4 under the bottom.
    EXPECT_GT(qAlpha(rotateCursorImage(0).image.pixel(12, 9)), 0);
    EXPECT_GT(qAlpha(rotateCursorImage(4).image.pixel(12, 15)), 0);

    QImage sheet(24 * 11, 24, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(128, 160, 200));
    QPainter painter(&sheet);
    painter.drawImage(0, 0, zoomIn);
    painter.drawImage(24, 0, zoomOut);
    painter.drawImage(48, 0, dropper);
    for (int i = 0; i < 8; ++i) painter.drawImage(72 + 24 * i, 0, rotateCursorImage(i).image);
    painter.end();
    sheet.scaled(sheet.size() * 4).save(outputDir("runner_services") + "/cursors.png");
}

}  // namespace
}  // namespace vd::test
