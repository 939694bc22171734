#include "services/vireldeck/vireldeck_recents.h"

#include "services/storage/storage_test_support.h"
#include "services/vireldeck/vireldeck_save_sweep.h"

#include <QCoro/QCoroTask>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <nlohmann/json.hpp>

namespace vd {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

class VireldeckRecentsTest : public test::AppDataFolders {
  protected:
    std::string project(const std::string& name) {
        const fs::path file = root / "projects" / (name + ".vireldeck");
        writeText(file, "zip");
        return file.string();
    }
    nlohmann::json stored(const std::string& suffix = "") {
        return nlohmann::json::parse(readText(normal / "vireldeck" / ("recents.json" + suffix)));
    }

    VireldeckRecents recents;
};

TEST_F(VireldeckRecentsTest, NewestFirstWithoutDuplicatesAndAtMostTen) {
    const std::string a = project("a"), b = project("b");
    QCoro::waitFor(recents.add(a));
    EXPECT_EQ(QCoro::waitFor(recents.add(b)), (Paths{b, a}));
    EXPECT_EQ(stored(), nlohmann::json::parse(R"({"paths":[")" + b + R"(",")" + a + R"("]})"));
    EXPECT_EQ(stored(".bak")["paths"], nlohmann::json::array({a})) << "the backup holds the previous object";
    EXPECT_EQ(QCoro::waitFor(recents.add(a)), (Paths{a, b}));

    for (int i = 0; i < 12; ++i) QCoro::waitFor(recents.add(project("p" + std::to_string(i))));
    const Paths paths = QCoro::waitFor(recents.load());
    ASSERT_EQ(paths.size(), 10u);
    EXPECT_EQ(paths.front(), project("p11"));
    EXPECT_EQ(QCoro::waitFor(recents.remove(project("p11"))).front(), project("p10"));
}

TEST_F(VireldeckRecentsTest, GoneFilesDropOutAndADamagedFileFallsBackToItsBackup) {
    const std::string a = project("a"), b = project("b");
    QCoro::waitFor(recents.add(a));
    QCoro::waitFor(recents.add(b));
    fs::remove(a);
    EXPECT_EQ(QCoro::waitFor(VireldeckRecents().load()), (Paths{b}));
    EXPECT_EQ(stored()["paths"], nlohmann::json::array({b})) << "the cleaned list is written back";

    writeText(normal / "vireldeck" / "recents.json", "{ damaged");
    writeText(normal / "vireldeck" / "recents.json.bak", R"({"paths":[")" + b + R"(", 7, "/nowhere"]})");
    EXPECT_EQ(QCoro::waitFor(VireldeckRecents().load()), (Paths{b}));
}

TEST_F(VireldeckRecentsTest, AtStartTheFoldersOfRecentProjectsAndOfTheDataAreSweptOfKilledSaves) {
    const std::string a = project("a");
    QCoro::waitFor(recents.add(a));
    // Left by saves killed mid-write: beside a recent project, in a store's folder, and, from an
    // earlier build, named after its target.
    const std::vector<fs::path> leftovers = {root / "projects" / ".vd-00000000000000aa.tmp",
                                             normal / "vireldeck" / ".vd-00000000000000bb.tmp",
                                             root / "projects" / ".a.vireldeck.tmp-00000000000000cc"};
    for (const fs::path& leftover : leftovers) writeText(leftover, "half a save");
    const fs::path elsewhere = root / "elsewhere" / ".vd-00000000000000dd.tmp";
    writeText(elsewhere, "not ours to judge");

    QCoro::waitFor(sweepAbandonedSaves(normal));
    QElapsedTimer clock;
    clock.start();
    const auto anyLeft = [&] {
        return std::any_of(leftovers.begin(), leftovers.end(), [](const fs::path& path) { return fs::exists(path); });
    };
    while (anyLeft() && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(anyLeft());
    EXPECT_TRUE(fs::exists(elsewhere)) << "only the folders of recent projects and of the data";
    EXPECT_TRUE(fs::exists(a));
}

}  // namespace
}  // namespace vd
