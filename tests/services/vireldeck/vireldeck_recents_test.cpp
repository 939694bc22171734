/*
 * Checks the recent-projects list against its JSON file on disk, and the sweep that removes
 * temporary files of interrupted saves. Real leftovers are made by forking a child that is killed
 * in the middle of an atomic write. The sweep finds project folders through the recents list, so a
 * project has to be added before sweepAbandonedSaves runs.
 */
#include "services/vireldeck/vireldeck_recents.h"

#include "services/storage/storage_test_support.h"
#include "services/vireldeck/vireldeck_save_sweep.h"

#include "framework/io/atomic_file_write.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <set>

namespace vd {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

class VireldeckRecentsTest : public test::AppDataFolders {
  protected:
    // Creates the file because paths to nothing drop out of the list. Calling it again with the
    // same name gives the same path, which is how the tests spell expected entries.
    std::string project(const std::string& name) {
        const fs::path file = root / "projects" / (name + ".vireldeck");
        writeText(file, "zip");
        return file.string();
    }
    // Reads the disk directly, past the VireldeckRecents object, so it shows what was really
    // written.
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

    // With a and b already listed, 14 projects compete for ten places: p11 down to p2 stay.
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
    // A new object has to load from disk, so nothing held by the fixture's recents can hide a
    // stale entry.
    EXPECT_EQ(QCoro::waitFor(VireldeckRecents().load()), (Paths{b}));
    EXPECT_EQ(stored()["paths"], nlohmann::json::array({b})) << "the cleaned list is written back";

    writeText(normal / "vireldeck" / "recents.json", "{ damaged");
    // The backup is itself imperfect: the number and the path to nothing are skipped, and b alone
    // survives.
    writeText(normal / "vireldeck" / "recents.json.bak", R"({"paths":[")" + b + R"(", 7, "/nowhere"]})");
    EXPECT_EQ(QCoro::waitFor(VireldeckRecents().load()), (Paths{b}));
}

// Saves target in a child killed just before its rename; answers what it left beside target.
fs::path killedSaveOf(const fs::path& target) {
    const auto before = [&] {
        std::set<fs::path> names;
        for (const auto& entry : fs::directory_iterator(target.parent_path())) names.insert(entry.path());
        return names;
    };
    fs::create_directories(target.parent_path());
    // Taken before the fork, so whatever is new afterwards came from the child.
    const std::set<fs::path> was = before();
    const pid_t child = ::fork();
    if (child == 0) {
        // The hook runs once the temporary file exists but before it replaces the target. SIGKILL
        // can't be caught, so no cleanup runs in the child.
        writeFileAtomically(target, "half a save",
                            {.mode = {}, .beforeReplace = [](const fs::path&) { std::raise(SIGKILL); }});
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    // A target that already existed is in the first listing and is never returned. An empty path
    // means that nothing was left behind.
    for (const fs::path& path : before())
        if (!was.contains(path)) return path;
    return {};
}

TEST_F(VireldeckRecentsTest, AtStartTheFoldersOfRecentProjectsAndOfTheDataAreSweptOfKilledSaves) {
    const std::string a = project("a");
    QCoro::waitFor(recents.add(a));
    // Left by saves killed mid-write: beside a recent project and in a store's folder.
    const std::vector<fs::path> leftovers = {killedSaveOf(a), killedSaveOf(normal / "vireldeck" / "recents.json")};
    for (const fs::path& leftover : leftovers) ASSERT_FALSE(leftover.empty());
    const fs::path elsewhere = killedSaveOf(root / "elsewhere" / "b.vireldeck");
    // The user's own files beside the project, named as temporary files are.
    const std::vector<fs::path> users = {root / "projects" / ".vireldeck-00000000000000aa.tmp",
                                         root / "projects" / ".vd-00000000000000bb.tmp",
                                         root / "projects" / ".notes.tmp-00000000000000cc"};
    for (const fs::path& file : users) writeText(file, "the user's");

    QCoro::waitFor(sweepAbandonedSaves(normal));
    QElapsedTimer clock;
    clock.start();
    // The removals may still be under way when waitFor returns, so the loop keeps the event loop
    // turning until they finish or 20 seconds pass.
    const auto anyLeft = [&] {
        return std::any_of(leftovers.begin(), leftovers.end(), [](const fs::path& path) { return fs::exists(path); });
    };
    while (anyLeft() && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(anyLeft());
    EXPECT_TRUE(fs::exists(elsewhere)) << "only the folders of recent projects and of the data";
    EXPECT_EQ(readText(a), "zip");
    for (const fs::path& file : users) EXPECT_EQ(readText(file), "the user's") << file;
}

}  // namespace
}  // namespace vd
