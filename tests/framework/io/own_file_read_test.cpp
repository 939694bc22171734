/*
 * Checks how a state file is read at startup when something unexpected may stand at its name.
 * checkOwnFile and readOwnFile must reach the same status for each entry, the first without
 * returning bytes. Unsuitable entries are renamed within their folder and logged, and
 * setOwnFileAside must find a free name every time. A file that merely lacks read permission is
 * reported and left alone.
 */
#include "framework/io/own_file_read.h"

#include "framework/logging/log_capture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <set>

namespace vd {
namespace {

namespace fs = std::filesystem;

bool isFifo(const fs::path& path) {
    // lstat examines the entry itself, so a link to a pipe does not count and a missing path gives
    // false.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Whatever stands at a state file's name: read when it is a sound file, else moved out of the way
// whole (a pipe stays a pipe, a sparse file keeps its length) and never opened in a way that waits.
TEST(OwnFileRead, OnlyASoundFileIsReadAndAnyOtherIsSetAsideWhole) {
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    std::ofstream(root / "plain.json") << R"({"a":1})";
    ASSERT_EQ(::mkfifo((root / "pipe.json").c_str(), 0600), 0);
    std::ofstream(root / "huge.json").close();
    fs::resize_file(root / "huge.json", 3LL << 30);
    fs::create_directory(root / "folder.json");
    // A link is judged by its target but moved as a link: this one is set aside because it leads
    // to a device, while link.json leads to a sound file and is read.
    fs::create_symlink("/dev/zero", root / "device.json");
    fs::create_symlink(root / "plain.json", root / "link.json");

    const struct Case {
        const char* name;
        OwnFileStatus status;
        // Checks the entry that was set aside.
        std::function<bool(const fs::path&)> aside;
    } cases[] = {
        {"plain.json", OwnFileStatus::sound, nullptr},
        {"link.json", OwnFileStatus::sound, nullptr},
        {"none.json", OwnFileStatus::missing, nullptr},
        {"pipe.json", OwnFileStatus::setAside, isFifo},
        {"huge.json", OwnFileStatus::setAside, [](const fs::path& p) { return fs::file_size(p) == (3ULL << 30); }},
        {"folder.json", OwnFileStatus::setAside, [](const fs::path& p) { return fs::is_directory(p); }},
        {"device.json", OwnFileStatus::setAside, [](const fs::path& p) { return fs::is_symlink(p); }},
    };
    // Both passes use the same entries, which is why each one set aside is renamed back at the end
    // of its turn.
    for (const bool reading : {false, true}) {
        for (const Case& c : cases) {
            const fs::path path = root / c.name;
            LogCapture log;
            const OwnFileRead read = reading ? readOwnFile(path, 1 << 20, "store") : checkOwnFile(path, 1 << 20, "store");
            ASSERT_EQ(read.status, c.status) << c.name << ": " << read.problem;
            if (c.status == OwnFileStatus::sound) EXPECT_EQ(read.bytes, reading ? R"({"a":1})" : "") << c.name;
            // Rows with another status have no aside function, and calling an empty std::function
            // would throw.
            if (c.status != OwnFileStatus::setAside) continue;
            // Without symlink_status, exists() would follow a link and ask about its target
            // instead of the name that must now be free.
            EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << c.name;
            EXPECT_EQ(read.asideAt.parent_path(), root);
            EXPECT_TRUE(read.asideAt.filename().string().starts_with(std::string(c.name) + ".damaged-"));
            EXPECT_TRUE(c.aside(read.asideAt)) << c.name;
            EXPECT_TRUE(log.contains("store: " + read.problem + " - set aside as " + read.asideAt.string() +
                                     ", starting without it"))
                << c.name;
            // Put back for the next pass.
            fs::rename(read.asideAt, path);
        }
    }
}

TEST(OwnFileRead, ASetAsideFileNeverReplacesAnEarlierOne) {
    QTemporaryDir dir;
    const fs::path path = fs::path(dir.path().toStdString()) / "recents.json";
    std::vector<fs::path> asides;
    // The rounds follow each other at once, so a name built from a coarse time alone could repeat,
    // and a plain rename would then silently replace the earlier file.
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        const std::optional<fs::path> aside = setOwnFileAside(path);
        ASSERT_TRUE(aside);
        asides.push_back(*aside);
    }
    for (const fs::path& aside : asides) EXPECT_TRUE(isFifo(aside)) << aside;
    // A set drops duplicates, so three entries mean three different names.
    EXPECT_EQ(std::set<fs::path>(asides.begin(), asides.end()).size(), 3U);
}

TEST(OwnFileRead, AFileWithoutTheRightToReadItStaysWhereItIs) {
    if (::geteuid() == 0) GTEST_SKIP() << "no mode keeps root from reading";
    QTemporaryDir dir;
    const fs::path path = fs::path(dir.path().toStdString()) / "library.json";
    std::ofstream(path) << "{}";
    // Only the file loses its permissions. The folder stays writable, so a rename would still
    // succeed, and the file remaining in place shows that none was tried.
    fs::permissions(path, fs::perms::none);
    const OwnFileRead read = readOwnFile(path, 1 << 20, "store");
    EXPECT_EQ(read.status, OwnFileStatus::unreadable);
    EXPECT_NE(read.problem.find(path.string()), std::string::npos) << read.problem;
    EXPECT_TRUE(fs::exists(path));
}

}  // namespace
}  // namespace vd
