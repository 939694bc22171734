// The host's small channels: fonts, system facts, bookmarks, keyboard focus, sign-in and the
// vision requests that have no model here.
#include "service_client_fixture.h"

#include "runner/services/apple_sign_in.h"
#include "runner/services/bookmarks.h"
#include "runner/services/css_weight.h"
#include "runner/services/fonts_channel.h"
#include "runner/services/injected_key_filter.h"
#include "runner/services/system_channel.h"
#include "runner/services/vision_background_removal.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/logging/log_capture.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

#include <cmath>

namespace vd::test {
namespace {

std::vector<std::string> textsOf(const EncodableValue& value) {
    std::vector<std::string> texts;
    if (const EncodableList* list = asList(value))
        for (const EncodableValue& item : *list)
            if (const std::string* text = asString(item)) texts.push_back(*text);
    return texts;
}

class FontsChannelTest : public ServiceClientFixture {
  protected:
    FontsChannelTest() {
        // The fonts the application ships, from where the build fetches them.
        const QDir shipped(sourcePath(VD_TEST_SOURCE_DIR "/../../../assets/fonts/node_modules"));
        QDir(temp.path()).mkdir("fonts");
        for (const char* font :
             {"@phosphor-icons/web/src/regular/Phosphor.ttf", "cal-sans/fonts/calsans-var-full/CalSansVF.ttf"})
            QFile::copy(shipped.filePath(font), temp.filePath("fonts/") + QFileInfo(font).fileName());
        channel = std::make_unique<FontsChannel>(host, std::vector{tempPath("fonts")});
    }
    std::unique_ptr<FontsChannel> channel;
};

TEST_F(FontsChannelTest, ListsTheShippedAndSystemFamiliesSorted) {
    const MethodResponse answer = call(channels::kFonts, "getAvailableFontFamilies");
    const std::vector<std::string> families = textsOf(answer.result);
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    for (const char* family : {"Phosphor", "Cal Sans", "DejaVu Sans"})
        EXPECT_NE(std::find(families.begin(), families.end(), family), families.end()) << family;
}

TEST_F(FontsChannelTest, AnswersTheFacesOfAFamily) {
    const MethodResponse answer = call(channels::kFonts, "getFontFaceFiles", args({{"family", "DejaVu Sans"}}));
    const EncodableList* faces = asList(answer.result);
    ASSERT_NE(faces, nullptr);
    ASSERT_FALSE(faces->empty());
    bool regular = false, boldItalic = false;
    for (const EncodableValue& face : *faces) {
        const MethodArguments f(face);
        EXPECT_TRUE(QFile::exists(QString::fromStdString(*f.getString("path"))));
        EXPECT_EQ(f.getInt("faceIndex"), 0) << "a single-font file";
        regular = regular || (*f.getString("postScriptName") == "DejaVuSans" && f.getInt("weight") == 400 &&
                              f.getBool("italic") == false);
        boldItalic = boldItalic || (f.getInt("weight") == 700 && f.getBool("italic") == true);
    }
    EXPECT_TRUE(regular);
    EXPECT_TRUE(boldItalic);
    // Each test adds its own copy of the shipped fonts; this test's copy is among the faces.
    const MethodResponse shipped = call(channels::kFonts, "getFontFaceFiles", args({{"family", "Phosphor"}}));
    const EncodableList* shippedFaces = asList(shipped.result);
    ASSERT_NE(shippedFaces, nullptr);
    EXPECT_TRUE(std::any_of(shippedFaces->begin(), shippedFaces->end(), [this](const EncodableValue& face) {
        return *MethodArguments(face).getString("path") == tempPath("fonts/Phosphor.ttf");
    }));
    // A collection's faces carry their real index, as fc-scan numbers them.
    const MethodResponse cjk = call(channels::kFonts, "getFontFaceFiles", args({{"family", "Noto Sans CJK JP"}}));
    if (const EncodableList* cjkFaces = asList(cjk.result))
        for (const EncodableValue& face : *cjkFaces) {
            const MethodArguments f(face);
            if (!QString::fromStdString(*f.getString("path")).endsWith(".ttc")) continue;
            QProcess scan;
            scan.start("fc-scan", {"--format", "%{index} %{postscriptname}\n", QString::fromStdString(*f.getString("path"))});
            ASSERT_TRUE(scan.waitForFinished(60000));
            const QString line = QString::number(*f.getInt("faceIndex")) + " " + QString::fromStdString(*f.getString("postScriptName"));
            EXPECT_TRUE(QString::fromUtf8(scan.readAllStandardOutput()).split('\n').contains(line)) << line.toStdString();
        }
    EXPECT_EQ(call(channels::kFonts, "getFontFaceFiles", args({{"family", "dejavu sans"}})),
              MethodResponse::success(EncodableList{}));
    EXPECT_EQ(call(channels::kFonts, "getFontFaceFiles", args({{"family", "No Such Family"}})),
              MethodResponse::success(EncodableList{}));
    EXPECT_EQ(call(channels::kFonts, "getFontFaceFiles", args({{"family", 3}})),
              MethodResponse::error("bad_args", "family is required"));
    EXPECT_EQ(call(channels::kFonts, "getFontFaceFiles"), MethodResponse::error("bad_args", "family is required"));
}

TEST(CssWeightTest, TakesTheNearestRowAndTheLighterOnATie) {
    const std::pair<double, int> cases[] = {{-0.2, 300}, {0.115, 400}, {-0.7, 200}, {1.0, 900},
                                            {-1.0, 100}, {0.0, 400},   {0.27, 600}, {NAN, 100}};
    for (const auto& [weight, css] : cases) EXPECT_EQ(cssWeightFromCoreText(weight), css) << weight;
    EXPECT_EQ(cssWeightFromOpenType(400), 400);
    EXPECT_EQ(cssWeightFromOpenType(350), 400);
    EXPECT_EQ(cssWeightFromOpenType(1000), 900);
    EXPECT_EQ(cssWeightFromOpenType(1), 100);
}

class SystemChannelTest : public ServiceClientFixture {
  protected:
    std::vector<std::pair<std::string, QString>> asked;
    SystemChannel channel{host,
                          {[this](const QString& path) { asked.emplace_back("reveal", path); },
                           [this](const QString& path) { asked.emplace_back("open", path); },
                           [] { return true; }}};
};

TEST_F(SystemChannelTest, AnswersShellFacts) {
    EXPECT_EQ(call(channels::kSystem, "revealInFileManager", args({{"path", "/tmp/a b.mp4"}})),
              MethodResponse::success({}));
    EXPECT_EQ(call(channels::kSystem, "openFolder", args({{"path", "/tmp"}})), MethodResponse::success({}));
    EXPECT_EQ(call(channels::kSystem, "revealInFileManager", EncodableValue("x")), MethodResponse::success({}));
    EXPECT_EQ(call(channels::kSystem, "openFolder"), MethodResponse::success({}));
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, QString>>{{"reveal", "/tmp/a b.mp4"}, {"open", "/tmp"}}));

    const MethodResponse space = call(channels::kSystem, "freeDiskSpaceBytes", args({{"path", tempPath("")}}));
    ASSERT_NE(space.result.getIf<int64_t>(), nullptr);
    EXPECT_GT(*space.result.getIf<int64_t>(), 0);
    LogCapture log;
    EXPECT_EQ(call(channels::kSystem, "freeDiskSpaceBytes", args({{"path", "/no/such/place"}})),
              MethodResponse::success({}));
    EXPECT_TRUE(log.contains("SystemChannel: free space unavailable for /no/such/place: "));
    EXPECT_EQ(call(channels::kSystem, "naturalScrolling"), MethodResponse::success(true));
    const MethodResponse brand = call(channels::kSystem, "cpuBrand");
    EXPECT_EQ(brand.kind, MethodResponse::Kind::Success);
    EXPECT_EQ(
        SystemChannel::cpuBrandFrom("processor\t: 0\nmodel name\t: Example CPU @ 3.0GHz  \nmodel name\t: Other\n"),
        "Example CPU @ 3.0GHz");
    EXPECT_EQ(SystemChannel::cpuBrandFrom("processor : 0\n"), std::nullopt);
}

class BookmarksTest : public ServiceClientFixture {
  protected:
    BookmarksTest() { Bookmarks::registerChannel(host); }
    MethodResponse bookmarks(const std::string& method, const EncodableValue& arguments = {}) {
        return call(channels::kBookmarks, method, arguments);
    }
    std::string touch(const QString& name, const char* content) {
        QFile file(temp.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName().toStdString();
    }
};

TEST_F(BookmarksTest, CreatesResolvesAndRenewsStaleBookmarks) {
    const std::string path = touch("photo.png", "one");
    const MethodResponse made = bookmarks("create", args({{"path", path}}));
    const std::string* data = asString(made.result);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(bookmarks("resolve", args({{"data", *data}})), MethodResponse::success(EncodableMap{{"path", path}}));

    // Another file now at the path: the bookmark is stale and renewed.
    // The old file moves aside, so its inode stays in use and the new file cannot reuse it.
    ASSERT_TRUE(QFile::rename(QString::fromStdString(path), temp.filePath(QStringLiteral("moved.png"))));
    touch("photo.png", "two");
    const MethodResponse stale = bookmarks("resolve", args({{"data", *data}}));
    const MethodArguments renewed(stale.result);
    EXPECT_EQ(*renewed.getString("path"), path);
    ASSERT_NE(renewed.getString("data"), nullptr);
    EXPECT_EQ(bookmarks("resolve", args({{"data", *renewed.getString("data")}})),
              MethodResponse::success(EncodableMap{{"path", path}}));

    LogCapture log;
    EXPECT_EQ(bookmarks("create", args({{"path", ""}})), MethodResponse::success({}));
    EXPECT_EQ(bookmarks("create", args({{"path", tempPath("missing")}})), MethodResponse::success({}));
    EXPECT_TRUE(log.contains("Bookmarks: create failed for " + tempPath("missing") + ": "));
    EXPECT_EQ(bookmarks("resolve", args({{"data", "%%% not base64"}})), MethodResponse::success({}));
    EXPECT_EQ(bookmarks("resolve", args({{"data", "bm90IGpzb24="}})), MethodResponse::success({}));
    QFile::remove(QString::fromStdString(path));
    EXPECT_EQ(bookmarks("resolve", args({{"data", *data}})), MethodResponse::success({}));
    EXPECT_TRUE(log.contains("Bookmarks: resolve failed: "));
}

TEST_F(BookmarksTest, CountsAccessPerBookmarkText) {
    const std::string first = *asString(bookmarks("create", args({{"path", touch("a.txt", "a")}})).result);
    // A second text for the same file: the same record with its keys in another order.
    const std::string second = *asString(bookmarks("create", args({{"path", tempPath("a.txt")}})).result);
    EXPECT_EQ(bookmarks("startAccess", args({{"data", first}})), MethodResponse::success(true));
    EXPECT_EQ(bookmarks("startAccess", args({{"data", first}})), MethodResponse::success(true));
    EXPECT_EQ(Bookmarks::openCount(first), 2);
    EXPECT_EQ(bookmarks("stopAccess", args({{"data", first}})), MethodResponse::success({}));
    EXPECT_EQ(Bookmarks::openCount(first), 1);
    EXPECT_EQ(bookmarks("stopAccess", args({{"data", first}})), MethodResponse::success({}));
    EXPECT_EQ(Bookmarks::openCount(first), 0);
    EXPECT_EQ(bookmarks("stopAccess", args({{"data", first}})), MethodResponse::success({}));
    EXPECT_EQ(bookmarks("startAccess", args({{"data", "@@@"}})), MethodResponse::success(false));
    EXPECT_EQ(bookmarks("startAccess"), MethodResponse::success(false));
    EXPECT_EQ(Bookmarks::openCount(second), 0);
}

class SmallChannelsTest : public ServiceClientFixture {};

TEST_F(SmallChannelsTest, KeyboardFocusAndTheInjectedKeyRule) {
    InjectedKeyFilter filter;
    filter.start(host);
    EXPECT_TRUE(filter.textInputFocused());
    const KeyEventOrigin injected{51, true, 4242};
    EXPECT_FALSE(filter.shouldDrop(injected));  // a text input has focus until told otherwise
    EXPECT_EQ(call(channels::kKeyboard, "setTextInputFocused", false), MethodResponse::success({}));
    EXPECT_FALSE(filter.textInputFocused());
    LogCapture log;
    EXPECT_TRUE(filter.shouldDrop(injected));
    EXPECT_TRUE(log.contains("dropped injected key: code=51"));
    EXPECT_TRUE(filter.shouldDrop({117, true, 4242}));
    EXPECT_FALSE(filter.shouldDrop({36, true, 4242}));               // Return
    EXPECT_FALSE(filter.shouldDrop({51, true, 0}));                  // source not recorded
    EXPECT_FALSE(filter.shouldDrop({51, true, int64_t{getpid()}}));  // this process
    EXPECT_FALSE(filter.shouldDrop({51, false, 4242}));
    EXPECT_FALSE(filter.shouldDrop(injected, true));  // screen reader running
    EXPECT_EQ(call(channels::kKeyboard, "setTextInputFocused"), MethodResponse::success({}));
    EXPECT_TRUE(filter.textInputFocused());
    EXPECT_EQ(call(channels::kKeyboard, "setTextInputFocused", int64_t{0}), MethodResponse::success({}));
    EXPECT_FALSE(filter.textInputFocused());
}

TEST_F(SmallChannelsTest, SignInChecksTheNonceThenIsUnavailable) {
    AppleSignIn signIn(host);
    const auto outcome = [](const char* value) { return MethodResponse::success(EncodableMap{{"outcome", value}}); };
    EXPECT_EQ(call(channels::kAppleSignIn, "start", args({{"nonce", "abc123"}})), outcome("unavailable"));
    EXPECT_EQ(call(channels::kAppleSignIn, "start", args({{"nonce", ""}})), outcome("failed"));
    EXPECT_EQ(call(channels::kAppleSignIn, "start", args({{"nonce", 5}})), outcome("failed"));
    EXPECT_EQ(call(channels::kAppleSignIn, "start"), outcome("failed"));
    EXPECT_EQ(call(channels::kAppleSignIn, "Start").kind, MethodResponse::Kind::NotImplemented);
}

TEST_F(SmallChannelsTest, ForegroundMasksAreUnavailableAndBothRequestsCheckTheirArguments) {
    VisionBackgroundRemoval::registerChannel(host);
    EXPECT_EQ(call(channels::kAiBackgroundRemoval, "probe"),
              MethodResponse::success(EncodableMap{{"available", false}, {"reason", "hardware"}}));
    EXPECT_EQ(call(channels::kAiBackgroundRemoval, "isVisionAvailable"), MethodResponse::success(false));
    const EncodableValue picture = args({{"pngBytes", EncodableBytes{137, 80, 78, 71}}});
    EXPECT_EQ(call(channels::kAiBackgroundRemoval, "removeBackgroundWithVision", picture).errorCode, "UNSUPPORTED");
    EXPECT_EQ(call(channels::kAiBackgroundRemoval, "removeBackgroundWithVision", args({{"pngBytes", "x"}})),
              MethodResponse::error("INVALID_ARGS", "removeBackgroundWithVision requires { pngBytes: Uint8List }"));
    EXPECT_EQ(call(channels::kAiBackgroundRemoval, "detectFaceLandmarks"),
              MethodResponse::error("INVALID_ARGS", "detectFaceLandmarks requires { pngBytes: Uint8List }"));
}

TEST(MaskExtractionTest, ConvertsEveryFormatToTightRows) {
    const float values[] = {-0.2f, 0.0f, 0.5f, 0.999f, 1.3f};
    const uint8_t expected[] = {0, 0, 128, 255, 255};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(maskByteFromFloat(values[i]), expected[i]) << values[i];
    EXPECT_EQ(maskByteFromFloat(NAN), 0);

    // Two rows of 2 floats, 12 bytes a row (4 of padding).
    std::vector<uint8_t> rows(24, 0);
    const float floats[] = {0.5f, 1.0f, 0.0f, 0.25f};
    std::memcpy(rows.data(), floats, 8);
    std::memcpy(rows.data() + 12, floats + 2, 8);
    const EncodableValue mask = extractAlphaBytes(rows, 2, 2, 12, MaskFormat::Float32, 2);
    EXPECT_EQ(mask, EncodableValue(EncodableMap{{"alpha", EncodableBytes{128, 255, 0, 64}},
                                                {"width", int64_t{2}},
                                                {"height", int64_t{2}},
                                                {"instanceCount", int64_t{2}}}));
    const uint16_t halves[] = {0x3800, 0x3c00, 0x0001, 0x7c00};  // 0.5, 1, a subnormal, infinity
    std::vector<uint8_t> halfRows(8);
    std::memcpy(halfRows.data(), halves, 8);
    EXPECT_EQ(*MethodArguments(extractAlphaBytes(halfRows, 4, 1, 8, MaskFormat::Float16, 1)).getBytes("alpha"),
              (EncodableBytes{128, 255, 0, 255}));
    const std::vector<uint8_t> bytes = {1, 2, 9, 3, 4, 9};
    EXPECT_EQ(*MethodArguments(extractAlphaBytes(bytes, 2, 2, 3, MaskFormat::Byte, 1)).getBytes("alpha"),
              (EncodableBytes{1, 2, 3, 4}));
    EXPECT_THROW(extractAlphaBytes(bytes, 4, 2, 4, MaskFormat::Byte, 1), std::invalid_argument);
}

}  // namespace
}  // namespace vd::test
