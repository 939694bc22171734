#include "services/fonts/sources/embedded_font_registry.h"

#include "font_test_files.h"
#include "framework/logging/log_capture.h"
#include "services/project/service/archive_fonts.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace vd {
namespace {

EmbeddedFontFace embedded(std::string family, std::string bytes, int64_t fsType = 0) {
    const std::string sha = fontSha12(bytes);
    return {std::move(family), "400", std::move(bytes), fsType, sha};
}

// Each case takes a family of its own: the registry lives for the process.
TEST(EmbeddedFontRegistry, RefusesFacesThatMayNotBeEmbedded) {
    const std::string dejaVu = test::fileBytes(test::kDejaVuSans);
    const std::string collection = test::fileBytes(test::kNotoCjk);
    if (dejaVu.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    struct Case {
        const char* family;
        std::string bytes;
        int64_t recorded;
        const char* line;  // none: accepted
    };
    const Case cases[] = {
        {"Refused Two", test::withFsType(dejaVu, 0x2), 0,
         "Embedded font Refused Two 400: embedding not permitted (fsType 0/2) - skipped"},
        {"Refused Recorded", dejaVu, 0x200,
         "Embedded font Refused Recorded 400: embedding not permitted (fsType 512/0) - skipped"},
        {"Refused Collection", collection.empty() ? std::string("ttcf") : collection, 0,
         "Embedded font Refused Collection 400: embedding not permitted (fsType 0/null) - skipped"},
        {"Editable Face", test::withFsType(dejaVu, 0x8), 0, nullptr},
    };
    EmbeddedFontRegistry& registry = EmbeddedFontRegistry::instance();
    for (const Case& c : cases) {
        LogCapture log;
        registry.registerFaces({embedded(c.family, c.bytes, c.recorded)}, [](const std::string&) { return false; });
        if (c.line != nullptr) {
            EXPECT_TRUE(log.contains(c.line)) << c.family;
            EXPECT_EQ(registry.recordedBytes(c.family, "400"), std::nullopt) << c.family;
        } else {
            EXPECT_EQ(registry.recordedBytes(c.family, "400"), c.bytes) << c.family;
        }
    }
}

TEST(EmbeddedFontRegistry, TheFirstCopyOfAFaceWins) {
    const std::string dejaVu = test::fileBytes(test::kDejaVuSans);
    if (dejaVu.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    EmbeddedFontRegistry& registry = EmbeddedFontRegistry::instance();
    int localQuestions = 0;
    const auto local = [&](const std::string&) { return ++localQuestions, true; };
    registry.registerFaces({embedded("First Copy", dejaVu)}, local);
    LogCapture log;
    registry.registerFaces({embedded("FIRST COPY", dejaVu)}, local);
    EXPECT_TRUE(log.lines().empty()) << "the same bytes again are dropped silently";
    const std::string other = test::withFsType(dejaVu, 0x4);
    registry.registerFaces({embedded("first copy", other)}, local);
    EXPECT_TRUE(log.contains("Embedded font first copy 400: a different copy (" + fontSha12(other) +
                             ") is already in use this session - kept the first"));
    EXPECT_EQ(registry.recordedBytes("First Copy", "400"), dejaVu);
    EXPECT_EQ(localQuestions, 1);
}

// A local family keeps its local copy; a family this machine lacks reaches the toolkit, and
// bytes that fail our directory check never do.
TEST(EmbeddedFontRegistry, LoadsOnlyFamiliesThisMachineLacks) {
    const std::string dejaVu = test::fileBytes(test::kDejaVuSans);
    if (dejaVu.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    EmbeddedFontRegistry& registry = EmbeddedFontRegistry::instance();
    const QStringList before = QFontDatabase::families();
    registry.registerFaces({embedded("Kept Local", dejaVu)}, [](const std::string&) { return true; });
    EXPECT_EQ(QFontDatabase::families(), before);
    EXPECT_EQ(registry.recordedBytes("Kept Local", "400"), dejaVu);

    std::string broken = dejaVu;
    broken[12 + 8] = char(0x7F);  // the first table record points far past the end
    LogCapture log;
    registry.registerFaces({embedded("Broken Face", broken), embedded("Loaded Face", dejaVu)},
                           [](const std::string&) { return false; });
    EXPECT_TRUE(log.contains("Embedded font Broken Face 400: engine refused it - skipped (Font data truncated"));
    EXPECT_EQ(registry.recordedBytes("Broken Face", "400"), std::nullopt);
    EXPECT_EQ(registry.recordedBytes("Loaded Face", "400"), dejaVu);
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Loaded Face"))).family(), QStringLiteral("DejaVu Sans"));
}

}  // namespace
}  // namespace vd
