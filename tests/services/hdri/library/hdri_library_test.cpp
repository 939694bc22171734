#include "framework/logging/log_capture.h"
#include "hdri_library_fixture.h"
#include "engine/hdri/decoder/hdr_format_exception.h"
#include "engine/hdri/envmap/env_map_file.h"
#include "services/hdri/library/env_map_cache.h"
#include "services/hdri/library/sky_asset_cache.h"
#include "services/polyhaven/model/polyhaven_exception.h"

#include <QCoro/QCoroFuture>
#include <QImage>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace vd {
namespace {

namespace fs = std::filesystem;

// A flat 64 x 32 Radiance file of a sky gradient.
QByteArray smallHdr() {
    // Flat pixels can stand here although 64 columns is wide enough for run-length rows: each row
    // starts with the bytes 60 and 100 or more, which cannot be taken for the 2, 2 marker.
    QByteArray out("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 32 +X 64\n");
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            // Exponent 129 scales a mantissa by 2^(129-136), so the constant blue of 200 decodes
            // to 200/128 = 1.5625.
            const char pixel[4] = {char(60 + x), char(100 + y), char(200), char(129)};
            out.append(pixel, 4);
        }
    return out;
}

// Blocks the test until the task has finished, running the event loop meanwhile. Use it for tasks
// expected to succeed; those expected to throw go through errorOf.
template <typename T>
T wait(Task<T>&& task) {
    return QCoro::waitFor(task);
}

// The future is wrapped in a coroutine to give waitFor a Task. It is passed as a parameter, not
// captured, so that it lives in the coroutine frame and outlasts the temporary lambda.
EnvMapCache::MapPtr awaitMap(QFuture<EnvMapCache::MapPtr> future) {
    return QCoro::waitFor(
        [](QFuture<EnvMapCache::MapPtr> f) -> Task<EnvMapCache::MapPtr> { co_return co_await f; }(std::move(future)));
}

// Waiting for a failing task directly would never return: the failure is caught inside.
std::string errorOf(Task<HdriLibraryEntry>&& task) {
    // The lambda captures nothing and takes the task by value, so the coroutine frame owns it
    // across the suspension.
    return QCoro::waitFor([](Task<HdriLibraryEntry> t) -> Task<std::string> {
        try {
            co_await t;
        } catch (const std::exception& e) {
            co_return e.what();
        }
        // Reached when nothing was thrown. The word doubles as a marker: a test that accepts any
        // refusal just checks that the result differs from it.
        co_return "installed";
    }(std::move(task)));
}

// googletest builds a new fixture for each test, so useSeq, the download count and the write count
// start afresh. The store must be declared before the library, whose initialiser uses it.
struct LibraryTest : ::testing::Test {
    std::shared_ptr<test::MemoryLibraryStore> store = std::make_shared<test::MemoryLibraryStore>();
    HdriLibrary library{store};
    test::FakeHdriSource source;

    // Folder names join id and resolution with an underscore, while entry keys use an at sign: the
    // key "forest@2k" belongs to the folder "forest_2k".
    fs::path folderOf(const std::string& folder) const { return store->folder() / folder; }
};

TEST_F(LibraryTest, InstallBakesOnAWorkerAndFilesTheEntry) {
    source.files["forest"] = smallHdr();
    const HdriLibraryEntry entry = wait(library.install(test::asset("forest"), source, PolyHavenResolution::r2k));
    const fs::path folder = folderOf("forest_2k");
    EXPECT_EQ(entry.key(), "forest@2k");
    EXPECT_EQ(entry.env, (folder / "env.tenv").string());
    EXPECT_EQ(entry.sky, (folder / "sky.jpg").string());
    EXPECT_EQ(fs::file_size(entry.env), 393404u);
    // The entry is charged for both files, and this sum is what counts towards the byte budget.
    EXPECT_EQ(entry.bytes, static_cast<int64_t>(393404 + fs::file_size(entry.sky)));
    EXPECT_EQ(entry.useSeq, 1);
    QImage sky(QString::fromStdString(entry.sky), "JPEG");
    EXPECT_EQ(sky.size(), QSize(64, 32));
    // Nothing but the two files stays in the folder (no temporary files).
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);

    ASSERT_TRUE(store->json);
    const Json& saved = (*store->json)["entries"]["forest@2k"];
    std::vector<std::string> members;
    // Names are collected in stored order and compared as a sequence, so reordering the members in
    // the saved JSON fails the test as surely as dropping one.
    for (const auto& [name, value] : saved.items()) members.push_back(name);
    EXPECT_EQ(members,
              (std::vector<std::string>{"assetId", "resolution", "env", "sky", "attribution", "bytes", "useSeq"}));
    EXPECT_EQ(saved["resolution"], "2k");
    EXPECT_EQ(saved["attribution"].dump(), R"({"assetId":"forest","name":"Name of forest","authors":["A. Author"]})");
    // Round trip: reading the saved JSON back must give an entry equal to the one install
    // returned, paths and useSeq included.
    EXPECT_EQ(HdriLibraryEntry::fromJson(saved), entry);
}

// The useSeq numbers tell the story: the 1k install takes 1 and the 4k install 2, so findAny picks
// 4k. Installing 1k again downloads nothing but takes 3, which makes 1k the newest. The findAny
// call in between uses up no number.
TEST_F(LibraryTest, InstalledKeyIsTouchedWithoutDownloadAndFindAnyTakesTheMostRecent) {
    library.debugBake = test::sizedBake();
    source.files["dusk"] = QByteArray(1000, 'x');
    wait(library.install(test::asset("dusk"), source, PolyHavenResolution::r1k));
    wait(library.install(test::asset("dusk"), source, PolyHavenResolution::r4k));
    EXPECT_EQ(source.downloads, 2);
    EXPECT_EQ(wait(library.findAny("dusk"))->resolution, PolyHavenResolution::r4k);
    const HdriLibraryEntry again = wait(library.install(test::asset("dusk"), source, PolyHavenResolution::r1k));
    EXPECT_EQ(source.downloads, 2);
    EXPECT_EQ(again.useSeq, 3);
    EXPECT_EQ(wait(library.findAny("dusk"))->resolution, PolyHavenResolution::r1k);
    // An id that was never installed gives an empty result, not an exception.
    EXPECT_FALSE(wait(library.findAny("dawn")));
    // The chosen resolution is filed even when the source falls back to another.
    source.fallback = PolyHavenResolution::r1k;
    source.files["noon"] = QByteArray(1000, 'x');
    EXPECT_EQ(wait(library.install(test::asset("noon"), source, PolyHavenResolution::r4k)).key(), "noon@4k");
}

TEST_F(LibraryTest, BudgetOfExactly64MiBEvictsNothingAndOneByteMoreEvictsTheLeastRecentlyUsed) {
    library.debugBake = test::sizedBake();
    source.files["a"] = QByteArray(30000000, 'x');
    source.files["b"] = QByteArray(30000000, 'x');
    // The third payload fills the budget to the last byte: 30,000,000 + 30,000,000 + 7,108,864 =
    // 67,108,864, which is 64 MiB. The budget is therefore an inclusive limit, and all three
    // entries must remain.
    source.files["c"] = QByteArray(67108864 - 60000000, 'x');
    source.files["d"] = QByteArray(101, 'x');
    for (const char* id : {"a", "b", "c"}) wait(library.install(test::asset(id), source, PolyHavenResolution::r2k));
    EXPECT_EQ(library.debugEntries().size(), 3u);
    // Moves "a" from useSeq 1 to 4. Without this touch "a" would be the oldest and would be
    // evicted in place of "b", which holds 2.
    wait(library.touch("a@2k"));
    // 67,108,864 + 101 bytes: "b" is the least recently used; "d" is new and stays.
    wait(library.install(test::asset("d"), source, PolyHavenResolution::r2k));
    std::vector<std::string> keys;
    for (const auto& [key, entry] : library.debugEntries()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"a@2k", "c@2k", "d@2k"}));
    // Eviction has to reach all three places: the entry in memory, the folder on disk and the
    // saved JSON.
    EXPECT_FALSE(fs::exists(folderOf("b_2k")));
    EXPECT_TRUE(fs::exists(folderOf("a_2k") / "sky.jpg"));
    EXPECT_EQ(store->json->at("entries").size(), 3u);

    // An entry larger than the budget on its own evicts every other one but is kept.
    library.debugByteBudget = 500;
    source.files["e"] = QByteArray(1000, 'x');
    wait(library.install(test::asset("e"), source, PolyHavenResolution::r2k));
    ASSERT_EQ(library.debugEntries().size(), 1u);
    EXPECT_EQ(library.debugEntries().begin()->first, "e@2k");
}

// Three installs fail at successive stages: no file to fetch, a broken download and a bake that
// throws. After each one the folder must be gone, and the store must not have been written at all.
TEST_F(LibraryTest, FailedInstallsLeaveNoFolderAndNoWrite) {
    library.debugBake = test::sizedBake();
    EXPECT_EQ(errorOf(library.install(test::asset("ghost"), source, PolyHavenResolution::r2k)),
              "Name of ghost publishes no .hdr file");
    EXPECT_FALSE(fs::exists(folderOf("ghost_2k")));

    source.files["storm"] = QByteArray(1000, 'x');
    source.failDownloads = true;
    EXPECT_EQ(errorOf(library.install(test::asset("storm"), source, PolyHavenResolution::r2k)),
              "Download failed: HTTP 503");
    EXPECT_FALSE(fs::exists(folderOf("storm_2k")));

    source.failDownloads = false;
    library.debugBake = bakeHdriOnWorker;
    source.files["junk"] = QByteArray("#?RADIANCE\n\n+Y 1 +X 1\n");
    EXPECT_EQ(errorOf(library.install(test::asset("junk"), source, PolyHavenResolution::r2k)),
              "Unsupported scanline orientation");
    EXPECT_FALSE(fs::exists(folderOf("junk_2k")));
    EXPECT_TRUE(library.debugEntries().empty());
    EXPECT_EQ(store->writes, 0);

    // An id that could name a path outside the library is refused before any request.
    EXPECT_NE(errorOf(library.install(test::asset("../up"), source, PolyHavenResolution::r2k)), "installed");
    // Four installs have been tried by now, yet the count stands at two: the refused id added no
    // download.
    EXPECT_EQ(source.downloads, 2);
}

TEST_F(LibraryTest, LoadKeepsWellFormedEntriesAndDerivesTheirPaths) {
    library.debugBake = test::sizedBake();
    // The library was constructed before this JSON was set and still sees it, so the tests rely on
    // the store being read at first use, not in the constructor.
    store->json = Json::parse(R"({"entries": {
        "x": {"assetId": "old", "resolution": "1k", "env": "/etc/passwd", "sky": "/tmp/s.jpg",
              "attribution": {"assetId": "old"}, "bytes": 500.9},
        "y": {"assetId": "../evil", "resolution": "1k", "env": "e", "sky": "s", "attribution": {"assetId": "e"}},
        "z": {"assetId": "bad", "resolution": "8k", "env": "e", "sky": "s", "attribution": {"assetId": "bad"}},
        "w": {"assetId": "nameless", "resolution": "2k", "env": "e", "sky": "s", "attribution": {}},
        "v": [1, 2],
        "u": {"assetId": "recent", "resolution": "2k", "env": "e", "sky": "s", "attribution": {"assetId": "recent"},
              "bytes": 10, "useSeq": 7}}})");
    // The lookup goes by assetId, not by the JSON key, which is just "x" here.
    const auto old = wait(library.findAny("old"));
    ASSERT_TRUE(old);
    // The stored paths are ignored and rebuilt from id and resolution. A library file therefore
    // cannot point the program at /etc/passwd.
    EXPECT_EQ(old->env, (folderOf("old_1k") / "env.tenv").string());
    // A fractional size is cut, not rounded: 500.9 becomes 500. The next two checks cover
    // defaults: a missing useSeq reads as 0 and a missing name falls back to the asset id.
    EXPECT_EQ(old->bytes, 500);
    EXPECT_EQ(old->useSeq, 0);
    EXPECT_EQ(old->attribution.name, "old");
    // Only "x" and "u" survive. Of the others, "y" has a path in its id, "z" asks for 8k, "w" has
    // an attribution without an assetId and "v" is an array. One bad entry does not discard its
    // neighbours.
    EXPECT_EQ(library.debugEntries().size(), 2u);
    // The counter continues from the highest stored useSeq; the entry without one goes first.
    library.debugByteBudget = 1010;
    source.files["new"] = QByteArray(1000, 'x');
    EXPECT_EQ(wait(library.install(test::asset("new"), source, PolyHavenResolution::r2k)).useSeq, 8);
    EXPECT_FALSE(wait(library.findAny("old")));
    EXPECT_TRUE(wait(library.findAny("recent")));
}

TEST_F(LibraryTest, UnreadableLibraryIsNeverWritten) {
    library.debugBake = test::sizedBake();
    store->json.reset();
    // Stands for a library file that could not be read. Installs must go on working in memory, but
    // writing now would replace entries that were never seen.
    store->resolved = false;
    source.files["calm"] = QByteArray(1000, 'x');
    wait(library.install(test::asset("calm"), source, PolyHavenResolution::r2k));
    EXPECT_EQ(library.debugEntries().size(), 1u);
    EXPECT_EQ(store->writes, 0);

    // "entries" of another kind reads as an empty library that the next change overwrites.
    auto other = std::make_shared<test::MemoryLibraryStore>();
    other->json = Json::parse(R"({"entries": [1]})");
    HdriLibrary fresh(other);
    fresh.debugBake = test::sizedBake();
    wait(fresh.install(test::asset("calm"), source, PolyHavenResolution::r2k));
    EXPECT_EQ(other->json->at("entries").size(), 1u);
}

// The cache is built after the base fixture's library and destroyed before it, so the library it
// was given outlives it.
struct EnvMapCacheTest : LibraryTest {
    EnvMapCache cache{library};
};

TEST_F(EnvMapCacheTest, LoadsOncePerIdAndTellsListeners) {
    source.files["forest"] = smallHdr();
    wait(library.install(test::asset("forest"), source, PolyHavenResolution::r2k));
    // A library reopened from its file: the first load waits for the read, so both callers
    // arrive while it runs.
    HdriLibrary reopened(store);
    EnvMapCache fresh(reopened);
    int told = 0;
    fresh.addListener([&] { ++told; });
    // Nothing may run the event loop between these two calls and the checks below, or the first
    // load could finish and the second would no longer join one in progress.
    auto first = fresh.loadInto("forest");
    auto second = fresh.loadInto("forest");
    EXPECT_FALSE(first.isFinished());
    EXPECT_EQ(fresh.get("forest"), nullptr);
    const auto a = awaitMap(first);
    const auto b = awaitMap(second);
    ASSERT_TRUE(a);
    // Pointer equality shows that the file was decoded once and shared. Two separate loads would
    // give equal but distinct maps.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->width, 256);
    // Nine harmonics with three colour channels each make 27 numbers.
    EXPECT_EQ(a->sh.size(), 27u);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(fresh.get("forest"), a);
    EXPECT_EQ(awaitMap(fresh.loadInto("forest")), a);
    fresh.clear();
    EXPECT_EQ(fresh.get("forest"), nullptr);
}

TEST_F(EnvMapCacheTest, MissingAndStaleFilesDropTheEntryAndMarkTheIdMissing) {
    source.files["forest"] = smallHdr();
    source.files["lake"] = smallHdr();
    const auto forest = wait(library.install(test::asset("forest"), source, PolyHavenResolution::r2k));
    const auto lake = wait(library.install(test::asset("lake"), source, PolyHavenResolution::r2k));
    fs::remove_all(folderOf("forest_2k"));
    // The temporary stream is closed at the end of this statement, so the overwritten file is
    // complete before the cache reads it.
    std::ofstream(lake.env, std::ios::binary | std::ios::trunc) << "not an environment";

    // The two failures differ: the forest file is gone, while the lake file exists but does not
    // decode. Both must give null and drop the library entry; for lake the leftover folder has to
    // go as well.
    EXPECT_EQ(awaitMap(cache.loadInto("forest")), nullptr);
    EXPECT_EQ(awaitMap(cache.loadInto("lake")), nullptr);
    EXPECT_FALSE(wait(library.findAny("forest")));
    EXPECT_FALSE(wait(library.findAny("lake")));
    EXPECT_FALSE(fs::exists(folderOf("lake_2k")));
    EXPECT_EQ(awaitMap(cache.loadInto("../etc")), nullptr);

    // Missing stays missing until invalidated; then a reinstall loads.
    wait(library.install(test::asset("forest"), source, PolyHavenResolution::r2k));
    // Null although a good file is on disk again: the missing mark answers first. Code that
    // reinstalls an id must therefore call invalidate before it loads.
    EXPECT_EQ(awaitMap(cache.loadInto("forest")), nullptr);
    cache.invalidate("forest");
    // Starts a load without handing back a future; the loadInto below then gets the same map,
    // whether it is still loading or already cached.
    cache.ensureLoaded("forest");
    EXPECT_NE(awaitMap(cache.loadInto("forest")), nullptr);
}

TEST(ReadEnvBlob, AbsentFileIsNoneAndAnUnreadableOneIsLogged) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    EXPECT_FALSE(readEnvBlob(folder + "/absent.tenv"));
    // Capturing starts after the absent file was tried, so the message found below can only come
    // from the folder read.
    LogCapture log;
    EXPECT_FALSE(readEnvBlob(folder));  // a folder exists but cannot be read as a file
    EXPECT_TRUE(log.contains("HdriLibrary: cannot read " + folder + " ("));
    std::ofstream(folder + "/env.tenv", std::ios::binary) << "abc";
    EXPECT_EQ(readEnvBlob(folder + "/env.tenv"), (std::vector<uint8_t>{'a', 'b', 'c'}));
}

TEST_F(EnvMapCacheTest, StaleBlobIsLogged) {
    source.files["lake"] = smallHdr();
    const auto lake = wait(library.install(test::asset("lake"), source, PolyHavenResolution::r2k));
    // 79 bytes is too short for an environment file, so the decoder reports truncation. The log
    // line then quotes the exception with its class name, as toString gives it.
    std::ofstream(lake.env, std::ios::binary | std::ios::trunc) << std::string(79, 'x');
    LogCapture log;
    EXPECT_EQ(awaitMap(cache.loadInto("lake")), nullptr);
    EXPECT_TRUE(log.contains(
        "EnvMapCache: re-installing lake, its blob is stale (HdrFormatException: Environment file is truncated)"));
}

TEST(SkyAssetCache, ClearEmptiesIt) {
    skyAssetCache()["sky_a"] = LoadedSky{{1, 2, 3}};
    // The cache is reached through free functions, not a fixture, so the test leaves it empty for
    // whatever runs next in the process.
    clearSkyAssetCache();
    EXPECT_TRUE(skyAssetCache().empty());
}

}  // namespace
}  // namespace vd
