// The image encoder channel: the types it lists, files it writes (checked by pngcheck) and
// its refusals.
#include "service_client_fixture.h"

#include "runner/services/image_encoder.h"

#include "framework/channels/channel_names.h"

#include <QFile>

namespace vd::test {
namespace {

// Sends raw pixels and a type name to the encoder's channel, then examines the bytes or the error
// that comes back. A good PNG is judged by an outside tool, pngcheck, while the refusals are told
// apart by their code or message.
class ImageEncoderTest : public ServiceClientFixture {
  protected:
    MethodResponse encode(EncodableBytes rgba, int64_t width, int64_t height, std::string type) {
        return call(channels::kImageEncoder, "encode",
                    args({{"rgba", std::move(rgba)}, {"width", width}, {"height", height}, {"uti", std::move(type)}}));
    }

    ImageEncoder encoder{host};
};

TEST_F(ImageEncoderTest, ListsPngAndWritesAFilePngcheckAccepts) {
    const MethodResponse types = call(channels::kImageEncoder, "writableTypes");
    const auto& list = std::get<EncodableList>(types.result);
    EXPECT_NE(std::find(list.begin(), list.end(), EncodableValue(std::string("image/png"))), list.end());

    // Three by two pixels at four bytes each, 24 in all, which is also the exact size the refusal
    // test works around.
    EncodableBytes rgba(3 * 2 * 4, 200);
    const MethodResponse png = encode(rgba, 3, 2, "image/png");
    ASSERT_EQ(png.kind, MethodResponse::Kind::Success) << png.errorMessage.value_or("");
    const auto& bytes = std::get<EncodableBytes>(png.result);
    const std::string path = tempPath("x.png");
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // Closing flushes the data, so pngcheck reads the complete file.
    file.close();
    EXPECT_TRUE(toolOutput("pngcheck", {QString::fromStdString(path)}).startsWith("OK:"));
}

TEST_F(ImageEncoderTest, RefusesShortBuffersAndUnknownTypes) {
    // One byte short of the 24 needed.
    EXPECT_EQ(encode(EncodableBytes(23), 3, 2, "image/png").errorMessage.value_or(""),
              "Invalid pixel buffer for image encoding.");
    // Here the bytes would suffice; the zero width is what gets refused.
    EXPECT_EQ(encode(EncodableBytes(24), 0, 2, "image/png").errorMessage.value_or(""),
              "Invalid pixel buffer for image encoding.");
    // Size and buffer are right, so the type alone causes this error.
    const MethodResponse unknown = encode(EncodableBytes(24), 3, 2, "image/x-nothing");
    EXPECT_EQ(unknown.errorCode, "ENCODE_FAILED");
    EXPECT_EQ(unknown.errorMessage.value_or(""), "This system can't encode image/x-nothing.");
    // Missing arguments have a code of their own, apart from a failed encoding.
    EXPECT_EQ(call(channels::kImageEncoder, "encode", args({{"width", int64_t{1}}})).errorCode, "INVALID_ARGS");
}

}  // namespace
}  // namespace vd::test
