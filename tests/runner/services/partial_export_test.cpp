// The partial files of exports: a start sweeps, in the folders exports were written to, what an
// export killed on the way left, and nothing else.
#include "service_client_fixture.h"

#include "runner/services/partial_export.h"
#include "runner/services/partial_export_folders.h"
#include "runner/services/video_encoder.h"

#include "framework/channels/channel_names.h"
#include "framework/prefs/settings_preference_store.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace vd::test {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A partial file as an export makes it, with its bytes; the descriptor holding its lock, which a
// killed export's process no longer holds.
int claimedPartial(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fd;
    claimPartialExport(fd);
    static_cast<void>(::write(fd, "partial", 7));
    return fd;
}

void leaveKilledPartial(const fs::path& path) {
    ::close(claimedPartial(path));
}

bool keepsMarks(const fs::path& folder) {
    const fs::path probe = folder / "marks";
    std::ofstream(probe) << "";
    const bool kept = ::setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
    fs::remove(probe);
    return kept;
}

class PartialExportTest : public ServiceClientFixture {
  protected:
    fs::path folder = fs::path(temp.path().toStdString());
};

TEST_F(PartialExportTest, TheSweepTakesOnlyWhatAKilledExportLeft) {
    if (!keepsMarks(folder)) GTEST_SKIP() << "the file system keeps no user attributes";
    const fs::path killed = folder / ".App icon showcase.mp4.0123456789abcdef.part";
    leaveKilledPartial(killed);
    const bool root = ::geteuid() == 0;
    struct Kept {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    int running = -1;
    const Kept kept[] = {
        {".running.mp4.00000000000000aa.part", [&](const fs::path& path) { running = claimedPartial(path); }},
        {".notes.mp4.00000000000000bb.part", [](const fs::path& path) { std::ofstream(path) << "the user's"; }},
        {".copy.mp4.00000000000000cc.part",
         [&](const fs::path& path) {
             ASSERT_EQ(std::system(("cp --preserve=all '" + killed.string() + "' '" + path.string() + "'").c_str()), 0);
         }},
        {".pipe.mp4.00000000000000dd.part", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {".link.mp4.00000000000000ee.part",
         [&](const fs::path& path) {
             const fs::path elsewhere = folder / "elsewhere";
             fs::create_directory(elsewhere);
             leaveKilledPartial(elsewhere / ".target.mp4.00000000000000ee.part");
             fs::create_symlink(elsewhere / ".target.mp4.00000000000000ee.part", path);
         }},
        {"Named otherwise.mp4", leaveKilledPartial},
        {".theirs.mp4.00000000000000ff.part",
         [&](const fs::path& path) {
             leaveKilledPartial(path);
             if (root)
                 ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
             else
                 fs::remove(path);
         }},
    };
    for (const Kept& file : kept) file.make(folder / file.name);

    sweepAbandonedPartialExports(folder);
    EXPECT_FALSE(fs::exists(killed)) << "the killed export's partial is swept";
    for (const Kept& file : kept) {
        if (!root && std::string(file.name).starts_with(".theirs")) continue;
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder / file.name))) << file.name;
    }
    EXPECT_EQ(contentOf(folder / ".notes.mp4.00000000000000bb.part"), "the user's");
    EXPECT_TRUE(fs::exists(folder / "elsewhere" / ".target.mp4.00000000000000ee.part")) << "links are not followed";
    ::close(running);
    sweepAbandonedPartialExports(folder);
    EXPECT_FALSE(fs::exists(folder / ".running.mp4.00000000000000aa.part")) << "once its writer has gone";
    sweepAbandonedPartialExports(folder / "missing");
}

TEST(PartialExportName, IsADotTheNameSixteenDigitsAndPart) {
    EXPECT_TRUE(isPartialExportName(".a.mp4.0123456789abcdef.part"));
    EXPECT_TRUE(isPartialExportName(".x.0123456789abcdef.part"));
    for (const char* name : {"a.mp4.0123456789abcdef.part", "..0123456789abcdef.part", ".a.0123456789ABCDEF.part",
                             ".a.0123456789abcde.part", ".a.0123456789abcdef.tmp", ".a-0123456789abcdef.part", ""})
        EXPECT_FALSE(isPartialExportName(name)) << name;
}

TEST_F(PartialExportTest, ASessionRemembersItsFolderAndHoldsItsPartialUntilItEnds) {
    if (!keepsMarks(folder)) GTEST_SKIP() << "the file system keeps no user attributes";
    const QString ini = temp.filePath(QStringLiteral("settings/Vireldeck.ini"));
    auto folders = std::make_shared<PartialExportFolders>(
        [ini] { return std::unique_ptr<PreferenceStore>(std::make_unique<SettingsPreferenceStore>(ini)); });
    VideoEncoder encoder(host, folders);
    const fs::path exports = folder / "exports";
    fs::create_directory(exports);
    const std::string target = (exports / "Clip.mp4").string();
    const auto begin = [&] {
        return call(channels::kVideoEncoder, "beginSession",
                    args({{"path", target}, {"width", int64_t(64)}, {"height", int64_t(64)}, {"fps", int64_t(10)}}));
    };

    ASSERT_EQ(begin().kind, MethodResponse::Kind::Success);
    EXPECT_EQ(folders->folders(), std::vector<fs::path>{exports});
    std::vector<fs::path> partials;
    for (const auto& entry : fs::directory_iterator(exports)) partials.push_back(entry.path());
    ASSERT_EQ(partials.size(), 1u);
    EXPECT_TRUE(isPartialExportName(partials[0].filename().string())) << partials[0];
    sweepAbandonedPartialExports(exports);
    EXPECT_TRUE(fs::exists(partials[0])) << "a running session's partial stays";
    EXPECT_EQ(call(channels::kVideoEncoder, "appendFrame",
                   args({{"rgba", EncodableBytes(64 * 64 * 4, 0x80)}, {"frameIndex", int64_t(0)}}))
                  .kind,
              MethodResponse::Kind::Success);
    ASSERT_EQ(call(channels::kVideoEncoder, "finish").kind, MethodResponse::Kind::Success);

    // The finished video carries no mark a sweep would go by.
    char names[256];
    const ssize_t size = ::listxattr(target.c_str(), names, sizeof names);
    EXPECT_EQ(std::string(names, size > 0 ? size_t(size) : 0).find("vireldeck"), std::string::npos);
    EXPECT_EQ(QDir(QString::fromStdString(exports.string())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Clip.mp4")});
}

TEST(PartialExportFolders, KeepsTheMostRecentFoldersOnceEachAndOnlySensibleOnes) {
    QTemporaryDir temp;
    const QString ini = temp.filePath(QStringLiteral("Vireldeck.ini"));
    const PartialExportFolders::StoreOpener open = [ini] {
        return std::unique_ptr<PreferenceStore>(std::make_unique<SettingsPreferenceStore>(ini));
    };
    PartialExportFolders folders(open);
    for (int i = 0; i < 20; ++i) folders.remember("/exports/" + std::to_string(i));
    folders.remember("/exports/10");
    std::vector<fs::path> expected{"/exports/10"};
    for (int i = 19; expected.size() < PartialExportFolders::kMaxFolders; --i)
        if (i != 10) expected.emplace_back("/exports/" + std::to_string(i));
    EXPECT_EQ(folders.folders(), expected);
    EXPECT_EQ(PartialExportFolders(open).folders(), expected) << "kept in the store";

    open()->setStringList(PartialExportFolders::kKey, {"relative/folder", "", std::string(5000, '/'), "/kept"});
    EXPECT_EQ(folders.folders(), std::vector<fs::path>{"/kept"});
}

}  // namespace
}  // namespace vd::test
