// The barcode decoder on codes made by qrencode and by zxing's writer, and its argument rules.
#include "service_client_fixture.h"

#include "runner/services/code_decoder.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_channel.h"

#include <QImage>
#include <QTest>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace vd::test {
namespace {

// Turns generated pictures into plain RGBA buffers, sends them to the decoder's channel and
// compares the codes it reports. QR symbols come from the qrencode tool as PNG files in the
// fixture's temporary folder, the EAN-13 from zxing's writer, and the refusal cases use a bare
// block of bytes. Most checks wait for one answer at a time; the ordering test sends two requests
// before waiting for either.
struct Picture {
    EncodableBytes rgba;
    int width = 0;
    int height = 0;
};

// Copies row by row so the buffer is exactly width * height * 4 bytes whatever the image's own
// line length. A null image, as from a PNG that failed to load, gives an empty 0 by 0 picture.
Picture pictureOf(const QImage& image) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    Picture picture{EncodableBytes(static_cast<size_t>(rgba.width()) * rgba.height() * 4), rgba.width(), rgba.height()};
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(picture.rgba.data() + static_cast<size_t>(y) * rgba.width() * 4, rgba.constScanLine(y),
                    static_cast<size_t>(rgba.width()) * 4);
    return picture;
}

class CodeDecoderTest : public ServiceClientFixture {
  protected:
    MethodResponse decode(const Picture& picture) {
        return call(
            channels::kCodeDecoder, "decode",
            args({{"rgba", picture.rgba}, {"width", int64_t{picture.width}}, {"height", int64_t{picture.height}}}));
    }

    // The file is named after level and version alone, so a second call with the same pair in one
    // test overwrites the first picture. The margin is counted in modules: at the default size it
    // is 4 * 4 = 16 pixels wide.
    Picture qrencode(const QString& level, int version, const QString& text, int moduleSize = 4) {
        const QString path = temp.filePath(QString("qr-%1-%2.png").arg(level).arg(version));
        runTool("qrencode", {"-l", level, "-v", QString::number(version), "-s", QString::number(moduleSize), "-m", "4",
                             "-o", path, text});
        return pictureOf(QImage(path));
    }

    // The host messenger is inherited, so it exists before the decoder and outlives it.
    CodeDecoder decoder{host};
};

TEST_F(CodeDecoderTest, ReadsQrCodesWithTheirLevelVersionAndCorners) {
    struct Case {
        QString level;
        int version;
    };
    // Covers the four error-correction levels once each. Versions 7 and 12 spell out their version
    // inside the symbol; 1 and 3 can be told by their size alone.
    for (const Case& c : {Case{"M", 3}, Case{"L", 1}, Case{"H", 7}, Case{"Q", 12}}) {
        SCOPED_TRACE(c.level.toStdString() + std::to_string(c.version));
        const Picture picture = qrencode(c.level, c.version, "vireldeck");
        const MethodResponse answer = decode(picture);
        ASSERT_EQ(answer.kind, MethodResponse::Kind::Success);
        const EncodableList* codes = asList(answer.result);
        ASSERT_NE(codes, nullptr);
        ASSERT_EQ(codes->size(), 1u);
        const MethodArguments code((*codes)[0]);
        EXPECT_EQ(*code.getString("family"), "qr");
        EXPECT_EQ(*code.getString("symbology"), "QR");
        EXPECT_EQ(*code.getString("payload"), "vireldeck");
        ASSERT_NE(code.getString("qrEcc"), nullptr);
        EXPECT_EQ(*code.getString("qrEcc"), c.level.toStdString());
        EXPECT_EQ(code.getInt("qrVersion"), c.version);
        // The symbol sits inside a 4-module margin of 4-pixel modules.
        const int modules = 17 + 4 * c.version;
        const EncodableList* corners = code.getList("corners");
        ASSERT_EQ(corners->size(), 8u);
        // Pairs of x and y, clockwise from the top left.
        const double expected[8] = {
            16, 16, 16.0 + modules * 4, 16, 16.0 + modules * 4, 16.0 + modules * 4, 16, 16.0 + modules * 4};
        // The tolerance is one module. An entry that is no number counts as -1, which is 17 away
        // from the nearest expected value and so fails.
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(asDouble((*corners)[i]).value_or(-1), expected[i], 4.0) << i;
    }
}

TEST_F(CodeDecoderTest, TellsTheVersionOfATurnedAndResampledSymbol) {
    const QString path = temp.filePath("turned.png");
    runTool("qrencode", {"-l", "Q", "-v", "5", "-s", "4", "-m", "4", "-o", path, "turned and resampled"});
    // Version 5 is 37 modules wide, 45 with both margins, so the picture starts at 180 pixels. At
    // 300 a module measures about 6.67 pixels, and the version has to be found without a
    // whole-number module size.
    const QImage turned = QImage(path)
                              .transformed(QTransform().rotate(90))
                              .scaled(QSize(300, 300), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const MethodResponse answer = decode(pictureOf(turned));
    const EncodableList* codes = asList(answer.result);
    ASSERT_NE(codes, nullptr);
    ASSERT_EQ(codes->size(), 1u);
    const MethodArguments code((*codes)[0]);
    EXPECT_EQ(*code.getString("payload"), "turned and resampled");
    EXPECT_EQ(*code.getString("qrEcc"), "Q");
    EXPECT_EQ(code.getInt("qrVersion"), 5);
}

TEST_F(CodeDecoderTest, AnswersInTheOrderAsked) {
    // The tiny picture takes far less work, so decoding the two side by side would tend to answer
    // it first and reverse the order.
    const Picture large = qrencode("H", 20, "first, and slow to read", 6);
    const Picture small = pictureOf(QImage(8, 8, QImage::Format_RGBA8888));
    std::vector<int> order;
    const MethodChannel channel(logic, channels::kCodeDecoder);
    for (const auto& [picture, index] : {std::pair{&large, 1}, std::pair{&small, 2}}) {
        // Returns without waiting for the answer, so the second request goes out while the first
        // may still be running. The callback copies index because it runs after the loop has moved
        // on.
        channel.invokeMethod(
            "decode",
            args({{"rgba", picture->rgba}, {"width", int64_t{picture->width}}, {"height", int64_t{picture->height}}}),
            [&order, index = index](MethodResponse) { order.push_back(index); });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 2; }, 30000));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(CodeDecoderTest, ReadsAnEan13AsABarcodeWithoutQrKeys) {
    // The last digit is the check digit: 17 from the odd places plus 3 * 22 from the even ones is
    // 83, and 7 completes 90.
    const ZXing::BitMatrix bars =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::EAN13).setMargin(10).encode(L"5901234123457", 300, 120);
    QImage image(bars.width(), bars.height(), QImage::Format_RGBA8888);
    for (int y = 0; y < bars.height(); ++y)
        for (int x = 0; x < bars.width(); ++x) image.setPixelColor(x, y, bars.get(x, y) ? Qt::black : Qt::white);
    const MethodResponse answer = decode(pictureOf(image));
    ASSERT_EQ(answer.kind, MethodResponse::Kind::Success);
    const EncodableList* codes = asList(answer.result);
    ASSERT_EQ(codes->size(), 1u);
    const MethodArguments code((*codes)[0]);
    EXPECT_EQ(*code.getString("family"), "barcode");
    EXPECT_EQ(*code.getString("symbology"), "EAN13");
    EXPECT_EQ(*code.getString("payload"), "5901234123457");
    EXPECT_EQ(code.find("qrEcc"), nullptr);
    EXPECT_EQ(code.find("qrVersion"), nullptr);
}

TEST_F(CodeDecoderTest, RefusesBadArgumentsAndFindsNothingInABlankPicture) {
    const MethodResponse badArgs = MethodResponse::error("bad_args", "decode needs rgba, width, height");
    // Sixteen bytes are four opaque white pixels: enough for 2 by 2, too few for 3 by 2, which
    // needs 24.
    const EncodableBytes sixteen(16, 255);
    // A zero side needs no bytes at all, so comparing lengths would not refuse it; the sides must
    // be checked themselves.
    EXPECT_EQ(call(channels::kCodeDecoder, "decode", args({{"rgba", sixteen}, {"width", 0}, {"height", 1}})), badArgs);
    EXPECT_EQ(call(channels::kCodeDecoder, "decode", args({{"rgba", sixteen}, {"width", 2}, {"height", -1}})), badArgs);
    EXPECT_EQ(call(channels::kCodeDecoder, "decode", args({{"rgba", sixteen}, {"width", 3}, {"height", 2}})), badArgs);
    // The product is 2^80, which wraps to 0 in 64 bits and would then seem to fit into sixteen
    // bytes.
    EXPECT_EQ(call(channels::kCodeDecoder, "decode",
                   args({{"rgba", sixteen}, {"width", int64_t{1} << 40}, {"height", int64_t{1} << 40}})),
              badArgs);
    EXPECT_EQ(call(channels::kCodeDecoder, "decode", EncodableValue("x")), badArgs);
    // Finding no code is a success with an empty list, not an error.
    EXPECT_EQ(call(channels::kCodeDecoder, "decode", args({{"rgba", sixteen}, {"width", 2}, {"height", 2}})),
              MethodResponse::success(EncodableList{}));
    // Longer than needed: the surplus is ignored.
    EXPECT_EQ(call(channels::kCodeDecoder, "decode", args({{"rgba", sixteen}, {"width", 1}, {"height", 2}})),
              MethodResponse::success(EncodableList{}));
    EXPECT_EQ(call(channels::kCodeDecoder, "Decode", {}).kind, MethodResponse::Kind::NotImplemented);
}

}  // namespace
}  // namespace vd::test
