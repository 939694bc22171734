/*
 * Exercises a store that keeps one JSON object in a file with a backup of the previous version
 * beside it. A store has to be read before it is written: the read tells whether the disk was
 * understood, and only a resolved read unlocks writing and clearing. Reading tries the main file,
 * then the backup, then an optional legacy preference. Most tests build a state on disk by hand,
 * run a fresh store over it and compare the files byte for byte.
 */
#include "framework/storage/json_file_store.h"
#include "framework/io/own_file_read.h"
#include "framework/logging/log_capture.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/prefs/set_aside_files.h"
#include "storage_test_support.h"
#include "support/settle_task.h"

#include <QCoro/QCoroTask>
#include <QProcess>

#include <sys/stat.h>

#include <functional>
#include <vector>

namespace vd {
namespace {

namespace fs = std::filesystem;

// The paths assume the folder and file name that most tests pass to the constructor. The helpers
// block until the store's coroutine has ended, so the disk can be checked right after them.
class JsonFileStoreTest : public test::AppDataFolders {
  protected:
    fs::path file() const { return normal / "vireldeck" / "recents.json"; }
    fs::path backup() const { return normal / "vireldeck" / "recents.json.bak"; }
    static JsonStoreRead read(JsonFileStore& store) { return QCoro::waitFor(store.read()); }
    static void write(JsonFileStore& store, Json json) { QCoro::waitFor(store.write(std::move(json))); }
};

TEST_F(JsonFileStoreTest, FirstStartWithoutFileOrLegacyValueAllowsWrites) {
    JsonFileStore store("vireldeck", "recents.json");
    const JsonStoreRead first = read(store);
    EXPECT_EQ(first.json, std::nullopt);
    EXPECT_FALSE(first.fromLegacy);
    // Absence is a resolved answer: nothing can be lost, so the first write is allowed.
    EXPECT_TRUE(first.resolved);

    write(store, Json{{"paths", {"/a.vireldeck"}}});
    // A backup is made from the file being replaced, and there was none.
    EXPECT_FALSE(fs::exists(backup()));
    // Compact JSON that a real parser reads back.
    QProcess jq;
    // An outside parser checks the file, so the test needs the jq program; without it
    // waitForFinished fails.
    jq.start("jq", {"-c", ".paths[0]", QString::fromStdString(file().string())});
    ASSERT_TRUE(jq.waitForFinished());
    EXPECT_EQ(jq.readAllStandardOutput().trimmed(), "\"/a.vireldeck\"");
    EXPECT_EQ(readText(file()), R"({"paths":["/a.vireldeck"]})");
}

TEST_F(JsonFileStoreTest, ThreeWritesLeaveTheThirdInTheFileAndTheSecondInTheBackup) {
    JsonFileStore store("vireldeck", "recents.json");
    read(store);
    // Each write turns the current file into the backup, so after the third the file holds 3, the
    // backup holds 2 and 1 is gone.
    for (int i = 1; i <= 3; ++i) write(store, Json{{"n", i}});
    EXPECT_EQ(readText(file()), R"({"n":3})");
    EXPECT_EQ(readText(backup()), R"({"n":2})");
    // No temporary file is left beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()), 2);
}

TEST_F(JsonFileStoreTest, DamagedMainFileFallsBackToTheBackup) {
    // Valid JSON, but nested 100 arrays deep, which the store counts as damaged. "[1,2]" parses
    // too and is refused because the top level must be an object.
    const std::string deep = R"({"a":)" + std::string(100, '[') + std::string(100, ']') + "}";
    for (const std::string& damaged : {std::string("{not json"), std::string("[1,2]"), deep}) {
        writeText(file(), damaged);
        writeText(backup(), R"({"paths":["/b"]})");
        JsonFileStore store("vireldeck", "recents.json");
        LogCapture log;
        const JsonStoreRead answer = read(store);
        EXPECT_EQ(answer.json, (Json{{"paths", {"/b"}}})) << damaged;
        EXPECT_TRUE(answer.resolved);
        EXPECT_TRUE(log.contains("recents.json: " + file().string() + " is unreadable - trying the next copy"));
        // The backup gave a resolved answer, so the damaged main file may be replaced.
        write(store, Json{{"paths", Json::array()}});
        EXPECT_EQ(readText(file()), R"({"paths":[]})");
    }
}

TEST_F(JsonFileStoreTest, UnreadableCopiesAreNeverOverwrittenOrDeleted) {
    // Blank main file without a backup, then both copies corrupt.
    for (const bool withBackup : {false, true}) {
        writeText(file(), "   \n");
        if (withBackup) writeText(backup(), "{oops");
        JsonFileStore store("vireldeck", "recents.json");
        LogCapture log;
        const JsonStoreRead answer = read(store);
        EXPECT_EQ(answer.json, std::nullopt);
        // Unresolved is kept apart from absent: the user's data may still be recoverable, so this
        // store must neither replace nor delete it.
        EXPECT_FALSE(answer.resolved);
        EXPECT_TRUE(log.contains("recents.json: every copy is unreadable - leaving them untouched"));
        // Both calls return normally and only log their refusal, which is why the files are
        // compared afterwards.
        write(store, Json{{"paths", Json::array()}});
        QCoro::waitFor(store.clear());
        EXPECT_TRUE(log.contains("recents.json: not read yet - refusing to overwrite what is on disk"));
        EXPECT_TRUE(log.contains("recents.json: not read yet - refusing to delete what is on disk"));
        EXPECT_EQ(readText(file()), "   \n");
        if (withBackup) {
            EXPECT_EQ(readText(backup()), "{oops");
        }
    }
}

// What no write of the store makes (a pipe nobody writes to, a file of gigabytes, a folder) is
// moved out of the way whole, and the store goes on as without that copy.
TEST_F(JsonFileStoreTest, ACopyThatIsNoFileOrPastTheCapIsSetAsideAndCountsAsAbsent) {
    const struct Case {
        const char* name;
        // Returns void because ASSERT_EQ needs that; a failed one leaves only the lambda, not the
        // test.
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"sparse file of 3 GB",
         [](const fs::path& p) {
             // Growing an empty file leaves a hole, so the 3 GiB take next to no disk space. The
             // LL suffix matters, because 3 << 30 does not fit a 32-bit int.
             std::ofstream(p).close();
             fs::resize_file(p, 3LL << 30);
         }},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        for (const bool withBackup : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (withBackup ? ", with a backup" : ""));
            fs::remove_all(file().parent_path());
            fs::create_directories(file().parent_path());
            c.make(file());
            if (withBackup) writeText(backup(), R"({"paths":["/b"]})");
            JsonFileStore store("vireldeck", "recents.json");
            LogCapture log;
            // The list of files set aside is shared by the process, so entries of an earlier round
            // have to go before this one is counted.
            SetAsideFiles::reset();
            const JsonStoreRead answer = read(store);
            // Without a backup the answer is that of a first start; with one, the backup's
            // content. Both are resolved, so the write below goes through.
            EXPECT_EQ(answer.json, withBackup ? std::optional(Json{{"paths", {"/b"}}}) : std::nullopt);
            EXPECT_TRUE(answer.resolved);
            EXPECT_FALSE(fs::exists(fs::symlink_status(file())));
            std::vector<fs::path> aside;
            for (const auto& entry : fs::directory_iterator(file().parent_path()))
                if (entry.path().filename().string().starts_with("recents.json.damaged-")) aside.push_back(entry);
            ASSERT_EQ(aside.size(), 1U);
            EXPECT_TRUE(log.contains("set aside as " + aside.front().string()));
            // Kept for the window to tell, with where the copy went.
            const std::vector<SetAsideFile> told = SetAsideFiles::take();
            ASSERT_EQ(told.size(), 1U);
            EXPECT_EQ(told[0].kind, SetAsideFileKind::library);
            EXPECT_EQ(told[0].file, file());
            EXPECT_EQ(told[0].asideAt, std::optional(aside.front()));
            write(store, Json{{"paths", {"/c"}}});
            EXPECT_EQ(readText(file()), R"({"paths":["/c"]})");
            // The main path was empty when the write came, so nothing replaced the backup.
            if (withBackup) EXPECT_EQ(readText(backup()), R"({"paths":["/b"]})");
        }
    }
}

// A pipe put at the file while the program runs: the next write does not wait on it.
TEST_F(JsonFileStoreTest, AFileThatBecameAPipeIsSetAsideByTheNextWrite) {
    writeText(file(), R"({"paths":["/a"]})");
    JsonFileStore store("vireldeck", "recents.json");
    // The read is needed to unlock the store; the pipe appears only afterwards, so it is the write
    // that has to notice it. Opening a pipe for reading would block until someone writes to it.
    read(store);
    fs::remove(file());
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    write(store, Json{{"paths", {"/b"}}});
    EXPECT_EQ(readText(file()), R"({"paths":["/b"]})");
    // The pipe must not be rotated into the backup as if it were the previous version.
    EXPECT_FALSE(fs::exists(backup()));
    int pipes = 0;
    // Counts by type and not by name: one pipe is still in the folder, so it was renamed and not
    // deleted.
    for (const auto& entry : fs::directory_iterator(file().parent_path())) pipes += fs::is_fifo(entry.symlink_status());
    EXPECT_EQ(pipes, 1);
}

// A state file kept in a dotfiles folder and linked into place, as configuration managers do: it
// stays linked, the file it names holds each new list and the backup stays beside the link.
TEST_F(JsonFileStoreTest, ALinkedFileStaysALinkAndTheFileItNamesTakesEachWrite) {
    const fs::path dotfiles = root / "dotfiles" / "vireldeck";
    writeText(dotfiles / "recents.json", R"({"paths":["/a"]})");
    fs::create_directories(file().parent_path());
    // A relative link is resolved from the folder that holds it, so the target is computed from
    // there.
    fs::create_symlink(fs::relative(dotfiles / "recents.json", file().parent_path()), file());
    JsonFileStore store("vireldeck", "recents.json");
    EXPECT_EQ(read(store).json, (Json{{"paths", {"/a"}}}));
    write(store, Json{{"paths", {"/b", "/a"}}});
    // The second write shows the backup following the content behind the link: it holds the list
    // of the first write, as a plain file.
    write(store, Json{{"paths", {"/c", "/b", "/a"}}});
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(readText(dotfiles / "recents.json"), R"({"paths":["/c","/b","/a"]})");
    EXPECT_EQ(readText(backup()), R"({"paths":["/b","/a"]})");
    EXPECT_FALSE(fs::is_symlink(backup()));
    // Nothing else lands in the user's folder: no temporary file, no backup.
    EXPECT_EQ(std::distance(fs::directory_iterator(dotfiles), fs::directory_iterator()), 1);
    JsonFileStore again("vireldeck", "recents.json");
    EXPECT_EQ(read(again).json, (Json{{"paths", {"/c", "/b", "/a"}}}));
}

TEST_F(JsonFileStoreTest, AnObjectPastTheCapIsNotWrittenAndTheFileStaysAsItWas) {
    writeText(file(), R"({"paths":["/a"]})");
    JsonFileStore store("vireldeck", "recents.json");
    read(store);
    // The string alone fills the cap, so the braces, key and quotes around it push the text past
    // the limit.
    EXPECT_THROW(test::settle(store.write(Json{{"paths", {std::string(kMaxStateFileBytes, 'x')}}})), std::length_error);
    EXPECT_EQ(readText(file()), R"({"paths":["/a"]})");
    // The size is checked before the rotation, or a backup would exist by now.
    EXPECT_FALSE(fs::exists(backup()));
}

TEST_F(JsonFileStoreTest, WriteBeforeReadIsRefused) {
    JsonFileStore store("vireldeck", "recents.json");
    LogCapture log;
    // A refused write is logged and not thrown, so a caller cannot tell from the call itself that
    // nothing was saved.
    EXPECT_NO_THROW(write(store, Json{{"paths", Json::array()}}));
    EXPECT_TRUE(log.contains("recents.json: not read yet - refusing to overwrite what is on disk"));
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(JsonFileStoreTest, LegacyPreferenceIsTakenOverOnceAndRemovedByClear) {
    MemoryPreferenceStore prefs;
    prefs.setString("tessaryn_brand_kit", R"({"name":"Acme"})");
    JsonFileStore store("brand", "library.json", &prefs, "tessaryn_brand_kit");
    const JsonStoreRead answer = read(store);
    EXPECT_EQ(answer.json, (Json{{"name", "Acme"}}));
    EXPECT_TRUE(answer.fromLegacy);
    EXPECT_TRUE(answer.resolved);
    write(store, Json{{"name", "Acme 2"}});
    // The legacy value came from the preferences and not from a file, so the first write has
    // nothing to back up.
    EXPECT_FALSE(fs::exists(normal / "brand" / "library.json.bak"));
    // The file wins from now on; the preference stays until clear.
    JsonFileStore again("brand", "library.json", &prefs, "tessaryn_brand_kit");
    EXPECT_EQ(read(again).json, (Json{{"name", "Acme 2"}}));
    EXPECT_FALSE(read(again).fromLegacy);
    EXPECT_TRUE(prefs.contains("tessaryn_brand_kit"));
    // Clearing has to remove the preference along with the file; otherwise the next read would
    // find no file and bring the old value back.
    QCoro::waitFor(again.clear());
    EXPECT_FALSE(fs::exists(normal / "brand" / "library.json"));
    EXPECT_FALSE(prefs.contains("tessaryn_brand_kit"));
}

TEST_F(JsonFileStoreTest, LegacyJsonListWrapsAListAndRefusesAnythingElse) {
    MemoryPreferenceStore prefs;
    prefs.setString("tessaryn_user_luts", R"([{"id":"a"}])");
    JsonFileStore luts =
        JsonFileStore::legacyJsonList("user_luts", "library.json", &prefs, "tessaryn_user_luts", "luts");
    // The store holds objects only, so the old list is wrapped under the given key "luts". Reading
    // does not write the file, so the second store below still reaches the preference.
    EXPECT_EQ(read(luts).json, (Json{{"luts", {{{"id", "a"}}}}}));

    prefs.setString("tessaryn_user_luts", R"({"id":"a"})");
    JsonFileStore broken =
        JsonFileStore::legacyJsonList("user_luts", "library.json", &prefs, "tessaryn_user_luts", "luts");
    LogCapture log;
    const JsonStoreRead answer = read(broken);
    EXPECT_TRUE(answer.fromLegacy);
    // A legacy value that cannot be used blocks writing just as an unreadable file does; a new
    // file would hide the old value from then on.
    EXPECT_FALSE(answer.resolved);
    EXPECT_TRUE(log.contains(
        "library.json: the legacy copy could not be read (tessaryn_user_luts is not a list) - left alone"));
    write(broken, Json{{"luts", Json::array()}});
    EXPECT_FALSE(fs::exists(normal / "user_luts" / "library.json"));
}

TEST_F(JsonFileStoreTest, NamesMustBePlain) {
    // Both names are checked by the constructor, so a separator, ".." or an empty name fails
    // before any path is touched.
    for (const char* name : {"../x.json", "a/b.json", "..", ""})
        EXPECT_THROW(JsonFileStore("polyhaven", name), std::invalid_argument) << name;
    EXPECT_THROW(JsonFileStore("..", "x.json"), std::invalid_argument);
}

TEST_F(JsonFileStoreTest, AssetDirectoryIsCreatedAndSettleEndsAtOnce) {
    JsonFileStore store("hdris", "library.json");
    EXPECT_EQ(QCoro::waitFor(store.assetDirectory()), normal / "hdris");
    EXPECT_TRUE(fs::is_directory(normal / "hdris"));
    // Nothing is being written at this point, so the wait has to end by itself.
    QCoro::waitFor(JsonFileStore::settle());
}

}  // namespace
}  // namespace vd
