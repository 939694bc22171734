// The RAW developer on small DNG files written here, its slider mappings and its white balance.
#include "service_client_fixture.h"

#include "runner/services/raw_decoder.h"
#include "runner/services/white_balance.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_channel.h"
#include "support/test_paths.h"

#include <QFile>
#include <QImage>
#include <QTest>

#include <cstring>

namespace vd::test {
namespace {

// A minimal uncompressed DNG: an RGGB mosaic, grey on the left half and red on the right,
// with the XYZ-to-sRGB matrix as its colour matrix and a neutral as-shot white.
QByteArray dngFile(int width, int height, bool blank) {
    struct Entry {
        uint16_t tag, type;
        uint32_t count;
        std::vector<uint8_t> value;
    };
    auto shorts = [](std::initializer_list<uint16_t> v) {
        std::vector<uint8_t> b;
        for (uint16_t x : v) b.insert(b.end(), {uint8_t(x), uint8_t(x >> 8)});
        return b;
    };
    auto longs = [](std::initializer_list<uint32_t> v) {
        std::vector<uint8_t> b;
        for (uint32_t x : v) b.insert(b.end(), {uint8_t(x), uint8_t(x >> 8), uint8_t(x >> 16), uint8_t(x >> 24)});
        return b;
    };
    auto ascii = [](const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s) + 1); };
    const CameraMatrix m = srgbCameraMatrix();
    std::vector<uint8_t> matrix;
    for (const auto& row : m)
        for (double v : row) {
            const int32_t n = static_cast<int32_t>(std::lround(v * 10000));
            const std::vector<uint8_t> pair = longs({static_cast<uint32_t>(n), 10000});
            matrix.insert(matrix.end(), pair.begin(), pair.end());
        }
    const uint32_t pixelBytes = static_cast<uint32_t>(width * height * 2);
    std::vector<Entry> entries = {
        {254, 4, 1, longs({0})},
        {256, 4, 1, longs({uint32_t(width)})},
        {257, 4, 1, longs({uint32_t(height)})},
        {258, 3, 1, shorts({16})},
        {259, 3, 1, shorts({1})},
        {262, 3, 1, shorts({32803})},
        {271, 2, 10, ascii("Vireldeck")},
        {272, 2, 5, ascii("Test")},
        {273, 4, 1, longs({0})},  // patched below
        {274, 3, 1, shorts({1})},
        {277, 3, 1, shorts({1})},
        {278, 4, 1, longs({uint32_t(height)})},
        {279, 4, 1, longs({pixelBytes})},
        {284, 3, 1, shorts({1})},
        {33421, 3, 2, shorts({2, 2})},
        {33422, 1, 4, {0, 1, 1, 2}},
        {50706, 1, 4, {1, 4, 0, 0}},
        {50708, 2, 15, ascii("Vireldeck Test")},
        {50717, 4, 1, longs({65535})},
        {50721, 10, 9, matrix},
        {50728, 5, 3, longs({1, 1, 1, 1, 1, 1})},
        {50778, 3, 1, shorts({21})},
    };
    // Layout: header, IFD, out-of-line values, pixels.
    const uint32_t ifdSize = 2 + 12 * static_cast<uint32_t>(entries.size()) + 4;
    uint32_t extra = 8 + ifdSize;
    std::vector<uint8_t> out = {'I', 'I', 42, 0, 8, 0, 0, 0};
    std::vector<uint8_t> values;
    for (const Entry& e : entries)
        if (e.value.size() > 4) values.insert(values.end(), e.value.begin(), e.value.end());
    const uint32_t pixelOffset = extra + static_cast<uint32_t>(values.size());
    entries[8].value = longs({pixelOffset});
    const std::vector<uint8_t> count = shorts({static_cast<uint16_t>(entries.size())});
    out.insert(out.end(), count.begin(), count.end());
    for (const Entry& e : entries) {
        const std::vector<uint8_t> head = shorts({e.tag, e.type});
        out.insert(out.end(), head.begin(), head.end());
        const std::vector<uint8_t> n = longs({e.count});
        out.insert(out.end(), n.begin(), n.end());
        if (e.value.size() > 4) {
            const std::vector<uint8_t> offset = longs({extra});
            out.insert(out.end(), offset.begin(), offset.end());
            extra += static_cast<uint32_t>(e.value.size());
        } else {
            std::vector<uint8_t> inline4 = e.value;
            inline4.resize(4, 0);
            out.insert(out.end(), inline4.begin(), inline4.end());
        }
    }
    out.insert(out.end(), 4, 0);
    out.insert(out.end(), values.begin(), values.end());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int channel = (y % 2) * 2 + (x % 2);  // 0 R, 1 and 2 G, 3 B
            uint16_t v = x < width / 2 ? 12000 : (channel == 0 ? 30000 : 6000);
            if (blank) v = 0;
            out.push_back(uint8_t(v));
            out.push_back(uint8_t(v >> 8));
        }
    return QByteArray(reinterpret_cast<const char*>(out.data()), static_cast<qsizetype>(out.size()));
}

class RawDecoderTest : public ServiceClientFixture {
  protected:
    RawDecoderTest() { RawDecoder::registerChannel(host); }

    std::string writeDng(const QString& name, bool blank = false, int width = 64, int height = 48) {
        const std::string path = tempPath(name);
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dngFile(width, height, blank));
        return path;
    }

    MethodResponse raw(const std::string& method, const EncodableValue& arguments) {
        return call(channels::kRawDecoder, method, arguments, 60000);
    }
};

TEST_F(RawDecoderTest, OpensPreviewsBakesAndCloses) {
    const std::string path = writeDng("shot.dng");
    const MethodResponse opened = raw("open", args({{"path", path}}));
    ASSERT_EQ(opened.kind, MethodResponse::Kind::Success) << opened.errorMessage.value_or("");
    const MethodArguments info(opened.result);
    EXPECT_EQ(info.getInt("fullWidth"), 64);
    EXPECT_EQ(info.getInt("fullHeight"), 48);
    EXPECT_EQ(info.getInt("previewWidth"), 64);
    EXPECT_EQ(info.getInt("previewHeight"), 48);
    EXPECT_NEAR(info.getDouble("defaultTemperature").value_or(0), 6504, 60);
    EXPECT_NEAR(info.getDouble("defaultTint").value_or(99), 9.6, 1);
    const std::string id = *info.getString("sessionId");

    // The left half is grey and the right half red; saturation -100 makes both grey.
    const MethodResponse plain = raw("preview", args({{"sessionId", id}}));
    const MethodResponse grey = raw("preview", args({{"sessionId", id}, {"saturation", -100}}));
    ASSERT_EQ(plain.kind, MethodResponse::Kind::Success);
    const EncodableBytes& colour = *MethodArguments(plain.result).getBytes("rgba");
    const EncodableBytes& mono = *MethodArguments(grey.result).getBytes("rgba");
    const size_t left = (24 * 64 + 10) * 4, right = (24 * 64 + 54) * 4;
    EXPECT_NEAR(colour[left], colour[left + 1], 6);
    EXPECT_GT(colour[right], colour[right + 1] + 60);
    EXPECT_EQ(mono[right], mono[right + 1]);
    EXPECT_EQ(mono[right + 1], mono[right + 2]);
    EXPECT_EQ(colour[right + 3], 255);

    // A higher temperature warms the grey half, a lower one cools it; more exposure brightens.
    const MethodResponse warm = raw("preview", args({{"sessionId", id}, {"temperature", 10000}}));
    const EncodableBytes& warmBytes = *MethodArguments(warm.result).getBytes("rgba");
    EXPECT_GT(warmBytes[left], warmBytes[left + 2] + 10);
    const MethodResponse cool = raw("preview", args({{"sessionId", id}, {"temperature", 3000}}));
    const EncodableBytes& coolBytes = *MethodArguments(cool.result).getBytes("rgba");
    EXPECT_GT(coolBytes[left + 2], coolBytes[left] + 10);
    const MethodResponse bright = raw("preview", args({{"sessionId", id}, {"exposure", 1}}));
    EXPECT_GT((*MethodArguments(bright.result).getBytes("rgba"))[left + 1], colour[left + 1] + 20);

    const MethodResponse baked = raw("bake", args({{"sessionId", id}}));
    ASSERT_EQ(baked.kind, MethodResponse::Kind::Success);
    const EncodableBytes* png = asBytes(baked.result);
    ASSERT_NE(png, nullptr);
    const QImage bakedImage = QImage::fromData(png->data(), static_cast<int>(png->size()), "PNG");
    EXPECT_EQ(bakedImage.size(), QSize(64, 48));
    bakedImage.scaled(256, 192).save(outputDir("runner_services") + "/raw_bake.png");
    EXPECT_EQ(raw("developDefault", args({{"path", path}})).result, baked.result);

    EXPECT_EQ(raw("close", args({{"sessionId", id}})), MethodResponse::success({}));
    EXPECT_EQ(raw("preview", args({{"sessionId", id}})),
              MethodResponse::error("RAW_FAILED", "RAW develop session expired."));
    EXPECT_EQ(raw("close", {}), MethodResponse::success({}));
}

TEST_F(RawDecoderTest, OverlappingCallsOnOneSessionKeepTheirOwnParameters) {
    const MethodResponse opened = raw("open", args({{"path", writeDng("busy.dng")}}));
    const std::string id = *MethodArguments(opened.result).getString("sessionId");
    const EncodableValue greyArgs = args({{"sessionId", id}, {"saturation", -100}});
    const EncodableValue plainArgs = args({{"sessionId", id}});
    const EncodableValue grey = raw("preview", greyArgs).result;
    const EncodableValue plain = raw("preview", plainArgs).result;
    ASSERT_NE(grey, plain);
    std::vector<std::pair<int, EncodableValue>> answers;
    const MethodChannel channel(logic, channels::kRawDecoder);
    for (int i = 0; i < 8; ++i)
        channel.invokeMethod("preview", i % 2 ? greyArgs : plainArgs,
                             [&answers, i](MethodResponse response) { answers.emplace_back(i, response.result); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 8; }, 60000));
    for (const auto& [i, answer] : answers) EXPECT_EQ(answer, i % 2 ? grey : plain) << i;
    raw("close", args({{"sessionId", id}}));
}

TEST_F(RawDecoderTest, CapsThePreviewAtTheLongEdge) {
    const MethodResponse opened = raw("open", args({{"path", writeDng("large.dng", false, 6000, 4000)}}));
    ASSERT_EQ(opened.kind, MethodResponse::Kind::Success) << opened.errorMessage.value_or("");
    const MethodArguments info(opened.result);
    EXPECT_EQ(info.getInt("fullWidth"), 6000);
    EXPECT_EQ(info.getInt("fullHeight"), 4000);
    EXPECT_EQ(info.getInt("previewWidth"), 2048);
    EXPECT_NEAR(static_cast<double>(info.getInt("previewHeight").value_or(0)), 2048.0 * 4000 / 6000, 1);
    EXPECT_EQ(info.getBytes("previewRgba")->size(), static_cast<size_t>(info.getInt("previewWidth").value_or(0) *
                                                                        info.getInt("previewHeight").value_or(0) * 4));
    raw("close", args({{"sessionId", *info.getString("sessionId")}}));
}

TEST_F(RawDecoderTest, AnswersItsFailuresAsRawFailed) {
    const size_t sessionsBefore = RawDecoder::openSessionCount();
    EXPECT_EQ(raw("open", {}), MethodResponse::error("RAW_FAILED", "Invalid arguments for RAW develop."));
    EXPECT_EQ(raw("bake", args({{"sessionId", 4}})),
              MethodResponse::error("RAW_FAILED", "Invalid arguments for RAW develop."));
    const std::string text = tempPath("notes.txt");
    QFile file(QString::fromStdString(text));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a raw file at all");
    file.close();
    EXPECT_EQ(raw("open", args({{"path", text}})),
              MethodResponse::error("RAW_FAILED", "This RAW file could not be read."));
    EXPECT_EQ(raw("developDefault", args({{"path", tempPath("missing.dng")}})),
              MethodResponse::error("RAW_FAILED", "This RAW file could not be read."));
    EXPECT_EQ(raw("open", args({{"path", writeDng("black.dng", true)}})),
              MethodResponse::error("RAW_FAILED",
                                    "This RAW file decoded to an empty image \u2014 the system's RAW "
                                    "support does not cover this camera's file variant."));
    EXPECT_EQ(RawDecoder::openSessionCount(), sessionsBefore);
    EXPECT_EQ(raw("probe", {}), MethodResponse::success(EncodableMap{{"available", true}}));
    EXPECT_EQ(raw("Probe", {}).kind, MethodResponse::Kind::NotImplemented);
}

TEST(RawDevelopParamsTest, MapsTheSliders) {
    struct Case {
        EncodableValue arguments;
        float highlight, shadow, contrast, saturation;
    };
    const Case cases[] = {
        {EncodableMap{}, 1, 0, 1, 1},
        {EncodableMap{{"contrast", 50}, {"saturation", -100}, {"shadows", 50}}, 1, 0.5f, 1.25f, 0},
        {EncodableMap{{"highlights", 50}}, 1, 0, 1, 1},
        {EncodableMap{{"highlights", -50.0}}, 0.5f, 0, 1, 1},
        {EncodableMap{{"contrast", 300}, {"saturation", 100}, {"shadows", -300}}, 1, -1, 1.5f, 2},
        {EncodableMap{{"contrast", -300}, {"saturation", "50"}, {"shadows", true}}, 1, 0.01f, 0.5f, 1},
    };
    for (const Case& c : cases) {
        const RawDevelopParams params = RawDevelopParams::fromArguments(c.arguments);
        EXPECT_FLOAT_EQ(params.highlightAmount(), c.highlight);
        EXPECT_FLOAT_EQ(params.shadowAmount(), c.shadow);
        EXPECT_FLOAT_EQ(params.contrastAmount(), c.contrast);
        EXPECT_FLOAT_EQ(params.saturationAmount(), c.saturation);
    }
}

TEST(WhiteBalanceTest, RoundTripsThroughMultipliers) {
    const CameraMatrix camera = srgbCameraMatrix();
    const ChannelMultipliers daylight = multipliersFor({6504, 9.6}, camera);
    for (double m : daylight) EXPECT_NEAR(m, 1.0, 0.02);
    const ChannelMultipliers tungsten = multipliersFor({2850, 0}, camera);
    EXPECT_GT(tungsten[2], tungsten[0]);  // warm light: blue needs the boost
    for (const WhiteBalance balance : {WhiteBalance{3200, 0}, WhiteBalance{5000, 20}, WhiteBalance{9000, -30}}) {
        const WhiteBalance back = whiteBalanceFor(multipliersFor(balance, camera), camera);
        EXPECT_NEAR(back.temperature, balance.temperature, balance.temperature * 0.002);
        EXPECT_NEAR(back.tint, balance.tint, 0.5);
    }
}

}  // namespace
}  // namespace vd::test
