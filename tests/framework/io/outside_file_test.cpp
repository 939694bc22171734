/*
 * Fills a temporary folder with ordinary files, links, pipes and oversized files, then opens each
 * by name and checks whether an OutsideFile or a refusal comes back. openOutsideFile follows links
 * and judges what they lead to, while openKeptFile also refuses a link or a file with a second
 * name. Both take a size cap, and a refusal must carry the right problem and the path that was
 * asked for. No case may block, even on a pipe that nobody writes to.
 */
#include "framework/io/outside_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>

#include <fstream>

namespace vd {
namespace {

namespace fs = std::filesystem;

TEST(OutsideFile, ANameDecidesNothingBeyondWhichRegularFileIsRead) {
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    std::ofstream(root / "plain.bin") << "twelve bytes";
    fs::create_symlink(root / "plain.bin", root / "link.bin");
    fs::create_symlink(root / "nowhere.bin", root / "dangling.bin");
    // The name lies in an ordinary folder but leads into /proc, so the table expects systemFile:
    // the place reached counts, not the place named.
    fs::create_symlink("/proc/self/environ", root / "environ.bin");
    ASSERT_EQ(::mkfifo((root / "pipe.bin").c_str(), 0600), 0);
    std::ofstream(root / "sparse.bin").close();
    // Extending the file sets its length to 3 GiB without writing data, which exceeds the 1 MiB
    // cap at next to no cost in disk space.
    fs::resize_file(root / "sparse.bin", 3LL << 30);

    using P = OutsideFileProblem;
    const struct Case {
        fs::path path;
        std::optional<P> problem;  // none: opened
    } cases[] = {
        {root / "plain.bin", std::nullopt},
        {root / "link.bin", std::nullopt},
        {root / "dangling.bin", P::missing},
        {root / "none.bin", P::missing},
        {"relative.bin", P::missing},
        {root / "environ.bin", P::systemFile},
        {"/proc/self/environ", P::systemFile},
        {"/sys/kernel/mm/transparent_hugepage/enabled", P::systemFile},
        {"/dev/zero", P::systemFile},
        {root / "pipe.bin", P::notRegular},
        {root, P::notRegular},
        {root / "sparse.bin", P::tooLarge},
    };
    // A FIFO without a writer must not hold the opener (it would hang here).
    for (const Case& c : cases) {
        OutsideFileOpen opened = openOutsideFile(c.path, 1 << 20);
        if (!c.problem) {
            ASSERT_TRUE(std::holds_alternative<OutsideFile>(opened)) << c.path;
            EXPECT_EQ(std::get<OutsideFile>(opened).readAll(), "twelve bytes") << c.path;
            // For link.bin too the resolved path is plain.bin, so a caller learns which file was
            // really read.
            EXPECT_EQ(std::get<OutsideFile>(opened).resolved(), root / "plain.bin");
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<OutsideFileRefusal>(opened)) << c.path;
        EXPECT_EQ(std::get<OutsideFileRefusal>(opened).problem, *c.problem) << c.path;
        // The text names the path as the caller gave it, so for environ.bin it has to show the
        // link and not only its destination.
        EXPECT_NE(std::get<OutsideFileRefusal>(opened).text.find(c.path.string()), std::string::npos) << c.path;
    }
}

// A file the program keeps is its own only as a regular file of one name: a link or a second name
// may lead to anyone's file and is refused before it is opened.
TEST(OutsideFile, AKeptFileIsOpenedOnlyAsARegularFileOfOneName) {
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    std::ofstream(root / "own.bin") << "twelve bytes";
    std::ofstream(root / "users.bin") << "twelve bytes";
    fs::create_symlink(root / "users.bin", root / "link.bin");
    // A hard link is no separate kind of file: both names share one inode whose link count is now
    // 2. That count is what gives second.bin away, since it otherwise looks like any regular file.
    fs::create_hard_link(root / "users.bin", root / "second.bin");
    ASSERT_EQ(::mkfifo((root / "pipe.bin").c_str(), 0600), 0);
    fs::create_directories(root / "folder" / "inner");
    std::ofstream(root / "folder" / "inner" / "own.bin") << "twelve bytes";
    fs::create_directory_symlink(root / "folder", root / "linked");

    using P = OutsideFileProblem;
    // The cap is inclusive: twelve bytes open with a cap of 12 and are too large for 11. A link
    // among the parent folders is accepted, as "linked" shows; only the last part of the path must
    // not be one.
    const struct Case {
        fs::path path;
        std::int64_t cap;
        std::optional<P> problem;  // none: opened
    } cases[] = {
        {root / "own.bin", 12, std::nullopt},   {root / "linked" / "inner" / "own.bin", 12, std::nullopt},
        {root / "link.bin", 12, P::notRegular}, {root / "second.bin", 12, P::notRegular},
        {root / "pipe.bin", 12, P::notRegular}, {root / "folder", 12, P::notRegular},
        {root / "none.bin", 12, P::missing},    {root / "own.bin", 11, P::tooLarge},
    };
    for (const Case& c : cases) {
        OutsideFileOpen opened = openKeptFile(c.path, c.cap);
        if (!c.problem) {
            // Asserting the alternative first matters, because std::get throws on the wrong one
            // and would end the whole table instead of naming the row.
            ASSERT_TRUE(std::holds_alternative<OutsideFile>(opened)) << c.path;
            EXPECT_EQ(std::get<OutsideFile>(opened).readAll(), "twelve bytes") << c.path;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<OutsideFileRefusal>(opened)) << c.path;
        EXPECT_EQ(std::get<OutsideFileRefusal>(opened).problem, *c.problem) << c.path;
        EXPECT_NE(std::get<OutsideFileRefusal>(opened).text.find(c.path.string()), std::string::npos) << c.path;
    }
}

}  // namespace
}  // namespace vd
