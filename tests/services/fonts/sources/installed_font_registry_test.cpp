#include "services/fonts/sources/installed_font_registry.h"

#include "font_test_files.h"
#include "framework/logging/log_capture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vd {
namespace {

namespace fs = std::filesystem;

class InstalledFonts : public ::testing::Test {
  protected:
    void SetUp() override { InstalledFontRegistry::instance().resetForTesting(); }
    void TearDown() override { InstalledFontRegistry::instance().resetForTesting(); }

    fs::path data() const { return fs::path(folder.path().toStdString()); }
    fs::path index() const { return data() / "fonts" / "installed.json"; }
    void writeIndex(const std::string& text) const {
        fs::create_directories(data() / "fonts" / "files");
        std::ofstream(index()) << text;
    }
    void writeFace(const std::string& name) const {
        fs::create_directories(data() / "fonts" / "files");
        std::ofstream(data() / "fonts" / "files" / name) << "face";
    }
    std::string indexText() const { return test::fileBytes(QString::fromStdString(index().string())); }

    QTemporaryDir folder;
};

TEST_F(InstalledFonts, WithoutAnIndexTheFolderIsMadeAndNothingWritten) {
    InstalledFontRegistry::instance().ensureLoaded(data());
    EXPECT_TRUE(fs::is_directory(data() / "fonts"));
    EXPECT_FALSE(fs::exists(index()));
    EXPECT_TRUE(InstalledFontRegistry::instance().installed().empty());
}

TEST_F(InstalledFonts, AnUnreadableIndexIsLeftAsItIs) {
    writeIndex("{not json");
    const QString kept = QString::fromStdString((data() / "kept.json").string());
    fs::copy_file(index(), kept.toStdString());
    LogCapture log;
    InstalledFontRegistry::instance().ensureLoaded(data());
    EXPECT_TRUE(log.contains("InstalledFontRegistry: index unreadable, starting clean: "));
    EXPECT_TRUE(InstalledFontRegistry::instance().installed().empty());
    QProcess compare;
    compare.start("cmp", {kept, QString::fromStdString(index().string())});
    ASSERT_TRUE(compare.waitForFinished(60000));
    EXPECT_EQ(compare.exitCode(), 0) << "cmp finds the index unchanged";
}

// A lost face file rewrites the index compactly without it; families list in code-unit order
// and a name from the index never reaches outside the face folder.
TEST_F(InstalledFonts, LostFacesArePrunedAndFamiliesSorted) {
    writeFace("beta.ttf");
    writeFace("Alpha.ttf");
    writeFace("alpha2.ttf");
    writeFace("escape.ttf");
    writeIndex(R"([
      {"id":"b","family":"beta","provider":"google","installedAt":"2026-01-01T00:00:00.000Z",
       "faces":[{"key":"400","fileName":"beta.ttf","bytes":4},{"key":"700","fileName":"gone.ttf","bytes":4}]},
      {"id":"A","family":"Alpha","faces":[{"key":"400","fileName":"Alpha.ttf","bytes":4}]},
      {"id":"a2","family":"alpha2","faces":[{"key":"400","fileName":"alpha2.ttf"}]},
      {"id":"x","family":"Outside","faces":[{"key":"400","fileName":"../files/escape.ttf"}]}
    ])");
    InstalledFontRegistry& registry = InstalledFontRegistry::instance();
    registry.ensureLoaded(data());
    EXPECT_EQ(registry.installedFamilies(), (std::vector<std::string>{"Alpha", "alpha2", "beta"}));
    EXPECT_EQ(registry.byFamily("BETA")->faceKeys(), std::vector<std::string>{"400"});
    EXPECT_EQ(registry.byFamily("alpha")->identity(), "unknown:A");
    const QString path = QString::fromStdString(index().string());
    EXPECT_EQ(test::toolOutput("jq", {"-c", "[.[] | [.family, [.faces[].fileName]]]", path}).trimmed().toStdString(),
              R"([["beta",["beta.ttf"]],["Alpha",["Alpha.ttf"]],["alpha2",["alpha2.ttf"]]])");
    EXPECT_EQ(indexText().find('\n'), std::string::npos) << "written compactly";
    EXPECT_EQ(test::toolOutput("jq", {"-c", ".[0].installedAt", path}).trimmed().toStdString(),
              R"("2026-01-01T00:00:00.000Z")");
}

// A face's size is saturated into range, never converted out of it.
TEST(InstalledFaceJson, SizesOutOfRangeSaturate) {
    const auto bytesOf = [](const char* bytes) {
        return InstalledFace::fromJson(
                   Json::parse(std::string(R"({"key":"400","fileName":"a.ttf","bytes":)") + bytes + "}"))
            ->bytes;
    };
    EXPECT_EQ(bytesOf("4"), 4);
    EXPECT_EQ(bytesOf("4.9"), 4);
    EXPECT_EQ(bytesOf("1e300"), int64_t(9.2e18));
    EXPECT_EQ(bytesOf("18446744073709551615"), INT64_MAX);
    EXPECT_EQ(bytesOf("-1e300"), 0);
    EXPECT_EQ(bytesOf("-5"), 0);
}

// Start-up reads the index and the face files on a worker; only the registration runs on the
// awaiting thread, and a face the loader refuses keeps its family out without stopping the rest.
TEST_F(InstalledFonts, ABackgroundLoadRegistersEveryReadableFamily) {
    fs::create_directories(data() / "fonts" / "files");
    fs::copy_file(test::kDejaVuSans.toStdString(), data() / "fonts" / "files" / "sans.ttf");
    writeFace("broken.ttf");
    writeIndex(R"([
      {"id":"s","family":"Backgrounded Sans","faces":[{"key":"400","fileName":"sans.ttf"}]},
      {"id":"b","family":"Broken Face","faces":[{"key":"400","fileName":"broken.ttf"}]}
    ])");
    InstalledFontRegistry& registry = InstalledFontRegistry::instance();
    LogCapture log;
    bool done = false;
    registry.loadAndRegisterAllInBackground(data(), [&done] { done = true; });
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(registry.installedFamilies(), (std::vector<std::string>{"Backgrounded Sans", "Broken Face"}));
    EXPECT_TRUE(registry.isLiveInEngine("Backgrounded Sans"));
    EXPECT_FALSE(registry.isLiveInEngine("Broken Face"));
    EXPECT_TRUE(log.contains("failed to register Broken Face"));
}

}  // namespace
}  // namespace vd
