// The template download cache is pruned by the real program once, about 20 seconds after its
// first frame: a preview untouched for 31 days goes, a fresh one stays, and a link to a file
// outside the cache leaves that file alone.
#include "support/test_paths.h"
#include "support/vireldeck_program.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using vd::test::kProgramStartCapMs;
using vd::test::VireldeckProgram;
namespace fs = std::filesystem;

// Counted from the moment the endpoint answers, not from the program's start, and it bounds the
// polling loop below.
constexpr qint64 kEvictionCapMs = 90000;

// The temporary stream closes at the end of its own statement, so the text is on disk before the
// time is set back; a later write would make the file new again.
fs::path fileAged(const fs::path& path, std::chrono::hours age) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "picture";
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
    return path;
}

TEST(TemplateEvictionRoad, AStalePreviewGoesSoonAfterLaunchAndNothingOutsideTheCache) {
    if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
    VireldeckProgram program{vd::test::buildPath(VD_VIRELDECK_BINARY)};
    const fs::path templates =
        fs::path(program.home().toStdString()) / ".local/share/Vireldeck/Vireldeck/templates";
    // All files are laid down before the start, so the program finds them already aged.
    const fs::path stale = fileAged(templates / "previews" / "stale.png", std::chrono::hours(31 * 24));
    const fs::path fresh = fileAged(templates / "previews" / "fresh.png", std::chrono::hours(2));
    // At 90 days it is older than the stale preview, so its age cannot be what spares it.
    const fs::path outside = fileAged(fs::path(program.home().toStdString()) / "mine" / "keep.png",
                                      std::chrono::hours(90 * 24));
    fs::create_directories(templates / "blobs");
    fs::create_symlink(outside, templates / "blobs" / "link.png");

    program.start();
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    const qint64 launched = QDateTime::currentMSecsSinceEpoch();
    while (fs::exists(stale) && QDateTime::currentMSecsSinceEpoch() - launched < kEvictionCapMs) QThread::msleep(200);
    // Up to one 200 ms poll late. If the preview never goes, this is at least 90000 and only the
    // existence check fails.
    const qint64 after = QDateTime::currentMSecsSinceEpoch() - launched;
    EXPECT_FALSE(fs::exists(stale)) << program.log().toStdString();
    EXPECT_GE(after, 10000) << "the eviction waits for the launch to settle";
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(outside));
    // Looks at the link itself, whereas fs::exists would follow it to keep.png.
    EXPECT_TRUE(fs::is_symlink(templates / "blobs" / "link.png"));
}

}  // namespace
