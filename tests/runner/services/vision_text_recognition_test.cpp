// Text recognition on a rendered paragraph, and its refusals.
#include "service_client_fixture.h"

#include "runner/services/vision_text_recognition.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace vd::test {
namespace {

EncodableBytes png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return EncodableBytes(bytes.begin(), bytes.end());
}

class TextRecognitionTest : public ServiceClientFixture {
  protected:
    TextRecognitionTest() { VisionTextRecognition::registerChannel(host); }
};

TEST_F(TextRecognitionTest, ReadsTheLinesOfARenderedParagraph) {
    QImage page(900, 260, QImage::Format_RGBA8888);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(40);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(40, 80, QStringLiteral("The quick brown fox jumps"));
        painter.drawText(40, 160, QStringLiteral("over the lazy sleeping dog"));
    }
    const MethodResponse answer = call(channels::kTextRecognition, "recognize", args({{"bytes", png(page)}}), 60000);
    ASSERT_EQ(answer.kind, MethodResponse::Kind::Success) << answer.errorMessage.value_or("");
    const EncodableList* lines = asList(answer.result);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->size(), 2u);
    const char* texts[] = {"The quick brown fox jumps", "over the lazy sleeping dog"};
    double previousTop = -1;
    for (size_t i = 0; i < 2; ++i) {
        const MethodArguments line((*lines)[i]);
        EXPECT_EQ(*line.getString("text"), texts[i]);
        const double confidence = line.getDouble("confidence").value_or(-1);
        EXPECT_GT(confidence, 0.5);
        EXPECT_LE(confidence, 1.0);
        const double left = line.getDouble("left").value_or(-1);
        const double top = line.getDouble("top").value_or(-1);
        EXPECT_NEAR(left, 40.0 / 900, 0.02);
        EXPECT_GT(top, previousTop);
        EXPECT_GT(line.getDouble("width").value_or(0), 0.4);
        EXPECT_NEAR(line.getDouble("height").value_or(0), 40.0 / 260, 0.08);
        previousTop = top;
    }
}

TEST_F(TextRecognitionTest, AnswersBadImageOrNoLines) {
    const MethodResponse badImage = MethodResponse::error("BAD_IMAGE", "the bytes could not be decoded");
    EXPECT_EQ(call(channels::kTextRecognition, "recognize", args({{"bytes", EncodableBytes{1, 2, 3}}})), badImage);
    EXPECT_EQ(call(channels::kTextRecognition, "recognize", args({{"bytes", "not bytes"}})), badImage);
    EXPECT_EQ(call(channels::kTextRecognition, "recognize", {}), badImage);
    QImage blank(200, 100, QImage::Format_RGBA8888);
    blank.fill(Qt::white);
    EXPECT_EQ(call(channels::kTextRecognition, "recognize", args({{"bytes", png(blank)}}), 60000),
              MethodResponse::success(EncodableList{}));
    EXPECT_EQ(call(channels::kTextRecognition, "Recognize", {}).kind, MethodResponse::Kind::NotImplemented);
}

}  // namespace
}  // namespace vd::test
