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
    fs::create_symlink("/proc/self/environ", root / "environ.bin");
    ASSERT_EQ(::mkfifo((root / "pipe.bin").c_str(), 0600), 0);
    std::ofstream(root / "sparse.bin").close();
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
            EXPECT_EQ(std::get<OutsideFile>(opened).resolved(), root / "plain.bin");
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<OutsideFileRefusal>(opened)) << c.path;
        EXPECT_EQ(std::get<OutsideFileRefusal>(opened).problem, *c.problem) << c.path;
        EXPECT_NE(std::get<OutsideFileRefusal>(opened).text.find(c.path.string()), std::string::npos) << c.path;
    }
}

}  // namespace
}  // namespace vd
