/*
 * Exercises two disk-backed stores, one for environment lights and one for skies, against a local
 * server and a temporary app data folder. Each looks up the asset's file, downloads the picture,
 * bakes a KTX cube and keeps it under a name that carries a digest of its bytes. A later call is
 * answered from the disk as long as the kept cube still matches that name; otherwise it is removed
 * and baked again. The light store also keeps a JSON record with the name, author and key light. A
 * test must queue the server's two answers before any call that has to bake.
 */
#include "services/polyhaven/stores/showcase_polyhaven_env_store.h"

#include "framework/logging/log_capture.h"
#include "hdr_file_fixture.h"
#include "local_http_server.h"
#include "polyhaven_test_support.h"
#include "services/hdri/bake_jobs/showcase_bake_jobs.h"
#include "services/polyhaven/client/polyhaven_client.h"
#include "services/polyhaven/client/polyhaven_config.h"
#include "services/polyhaven/stores/showcase_kept_cube.h"
#include "services/polyhaven/stores/showcase_polyhaven_env_id.h"
#include "services/polyhaven/stores/showcase_sky_store.h"
#include "services/showcase/renderer/showcase_ktx_check.h"
#include "support/ktx_cube.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <thread>

namespace vd {
namespace {

using test::waitForFuture;

// A small panorama with a warm sun above the horizon, so the bake finds a key light.
QByteArray panorama() {
    // Row 0 is the top, so the bright patch in rows 6 to 8 of 32 lies above the horizon at row 16.
    const int w = 64, h = 32;
    std::vector<float> rgb(static_cast<size_t>(w) * h * 3, 0.2f);
    for (int y = 6; y < 9; ++y)
        for (int x = 20; x < 23; ++x) {
            // Three floats per pixel, row by row: x 20 in row 6 starts at (6 * 64 + 20) * 3 =
            // 1212.
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            rgb[i] = 400.f, rgb[i + 1] = 300.f, rgb[i + 2] = 200.f;
        }
    const auto bytes = test::hdrFileFromFloats(w, h, rgb);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A file that cannot be opened gives an empty string and no error, so a missing file shows up as a
// failed comparison.
std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class EnvStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { PolyHavenConfig::apiBaseUrl = server.baseUrl().toStdString(); }
    void TearDown() override { PolyHavenConfig::apiBaseUrl.clear(); }

    // Queues the file list and then the picture, in the order the client asks for them. The list
    // offers just the given resolution, so the path of the second request tells which one the
    // store settled for.
    void serveAsset(const std::string& resolution = "1k") {
        const std::string url = server.baseUrl().toStdString() + "/dl/venice_sunset_" + resolution + ".hdr";
        server.enqueue({200, QByteArray::fromStdString(R"({"hdri":{")" + resolution + R"(":{"hdr":{"url":")" + url +
                                                       R"(","size":1}}}})")});
        server.enqueue({200, panorama(), "application/octet-stream"});
    }

    test::LocalHttpServer server;
    QTemporaryDir appData;
    PolyHavenClient client{"1.0.0"};
    // Declared after the client and the folder it is built from, so it is also destroyed before
    // them.
    ShowcasePolyHavenEnvStore store{client, appData.path().toStdString()};
};

TEST_F(EnvStoreTest, BakesVeniceSunsetOnceAndAnswersLaterCallsFromTheDisk) {
    serveAsset();
    const ShowcaseEnvResult result = waitForFuture(store.ensure("ph:venice_sunset"));
    ASSERT_TRUE(result.ready());
    const auto folder = std::filesystem::path(appData.path().toStdString()) / "showcase" / "ibl_ph";
    const std::string ktx = slurp(result.file);
    // The expected name is worked out from the bytes read back, which ties the digest in the name
    // to what is really on the disk.
    EXPECT_EQ(result.file, folder / showcaseCubeFileName("venice_sunset", QByteArray::fromStdString(ktx)));
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[0].path, "/files/venice_sunset");
    EXPECT_EQ(server.requests()[1].path, "/dl/venice_sunset_1k.hdr");
    // These twelve bytes are the identifier that opens a KTX 1.1 file.
    EXPECT_EQ(ktx.substr(0, 12), std::string("\xAB"
                                             "KTX 11\xBB\r\n\x1A\n"));

    // Python's json reads the record as written.
    QProcess python;
    // Needs python3 on the path. Printing the keys as a list checks their order too, and the two
    // blanks in the expected line enclose an empty author, as no listing row was given.
    python.start("python3", {"-c",
                             "import json,sys; r=json.load(open(sys.argv[1])); "
                             "print(list(r), r['bake'], r['name'], r['author'], len(r['keyTravel']))",
                             QString::fromStdString((folder / "venice_sunset.json").string())});
    ASSERT_TRUE(python.waitForFinished(20000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed().toStdString(),
              "['assetId', 'name', 'keyTravel', 'keyColor', 'directional', 'author', 'bake'] 2 Venice Sunset  3");

    ASSERT_TRUE(result.entry);
    EXPECT_EQ(result.entry->catalog.id, "ph:venice_sunset");
    EXPECT_EQ(result.entry->catalog.kind, ShowcaseAssetKind::environment);
    EXPECT_EQ(result.entry->label, "Venice Sunset");
    EXPECT_EQ(result.entry->format, "ktx");
    EXPECT_LT(result.entry->keyLight.direction.y, 0) << "the key light travels down into the scene";

    // No further answers are queued, so this call can succeed only from what the first one left
    // behind.
    const ShowcaseEnvResult again = waitForFuture(store.ensure("ph:venice_sunset"));
    EXPECT_TRUE(again.ready());
    EXPECT_EQ(again.file, result.file);
    EXPECT_EQ(again.entry, result.entry);
    EXPECT_EQ(server.requests().size(), 2u) << "a finished bake needs no request";
}

TEST_F(EnvStoreTest, ConcurrentCallsShareOneDownloadAndBake) {
    serveAsset();
    int bakes = 0;
    // Counts and then passes on to the real bake. The counter is captured by reference, so it is
    // declared before the store and outlives it.
    ShowcasePolyHavenEnvStore counting{client, appData.path().toStdString(), [&bakes](QByteArray bytes) {
                                           ++bakes;
                                           return bakeShowcaseIblOnWorker(std::move(bytes));
                                       }};
    // Both calls start before either is waited for, so the second arrives while the first is still
    // under way and has to join it. The two requests at the end are one file list and one picture.
    auto first = counting.ensure("ph:venice_sunset");
    auto second = counting.ensure("ph:venice_sunset");
    const ShowcaseEnvResult a = waitForFuture(first);
    const ShowcaseEnvResult b = waitForFuture(second);
    EXPECT_TRUE(a.ready());
    EXPECT_EQ(a.entry, b.entry);
    EXPECT_EQ(bakes, 1);
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(EnvStoreTest, AnOldBakeIsBakedAgainKeepingTheRecordsNameAndAuthor) {
    const auto folder = std::filesystem::path(appData.path().toStdString()) / "showcase" / "ibl_ph";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "venice_sunset.ktx") << "old";
    // The temporary streams close at the end of their statements, so both files are fully written
    // before the store looks at them.
    std::ofstream(folder / "venice_sunset.json")
        << R"({"assetId":"venice_sunset","name":"Old Name","author":"Ann","bake":1})";
    serveAsset();
    const ShowcaseEnvResult result = waitForFuture(store.ensure("ph:venice_sunset"));
    ASSERT_TRUE(result.ready());
    const Json record = Json::parse(slurp(folder / "venice_sunset.json"));
    // The record said bake 1 and the store writes 2, which is why the old cube is not reused. The
    // name stays Old Name, although the id alone would give Venice Sunset.
    EXPECT_EQ(record["bake"], 2);
    EXPECT_EQ(record["name"], "Old Name");
    EXPECT_EQ(record["author"], "Ann");
    // The check throws on a cube it does not accept, so passing without an exception is the result
    // wanted.
    EXPECT_NO_THROW(checkShowcaseKtxCube(QByteArray::fromStdString(slurp(result.file)), "light"));
    EXPECT_FALSE(std::filesystem::exists(folder / "venice_sunset.ktx")) << "the old bake goes once the new one stands";
}

// What may stand where a sky or an environment's light was kept by the next start.
struct KeptCubeSpoil {
    const char* what;
    // Gets the path of a sound kept cube and puts something else in its place. Helper files go
    // outside the store's folder, whose contents the tests compare afterwards.
    std::function<void(const std::filesystem::path& kept)> spoil;
};

// Shared by the light and the sky tests, so an entry may rely on nothing but the kept file's path
// and its digest name.
const KeptCubeSpoil kKeptCubeSpoils[] = {
    {"another cube under its name",
     [](const std::filesystem::path& kept) {
         // A well-formed cube of the same dimensions with other texels. Its form and size are
         // right, so the digest has to give it away.
         std::ofstream(kept, std::ios::binary | std::ios::trunc) << test::ktxCube(4, 3, 'x').toStdString();
     }},
    {"zeros of its size",
     [](const std::filesystem::path& kept) {
         // The size is read before the file is opened, because opening with trunc empties it.
         const auto size = std::filesystem::file_size(kept);
         std::ofstream(kept, std::ios::binary | std::ios::trunc) << std::string(size, '\0');
     }},
    {"a cut", [](const std::filesystem::path& kept) { std::filesystem::resize_file(kept, 70); }},
    {"a pipe that nobody writes",
     [](const std::filesystem::path& kept) {
         // The name has to be free, since mkfifo fails on an existing one. Opening a pipe to read
         // normally blocks until a writer comes, so a store that did this would hang the test.
         std::filesystem::remove(kept);
         ASSERT_EQ(::mkfifo(kept.c_str(), 0600), 0);
     }},
    // A user's file of the very bytes: followed, it would pass.
    {"a link to a user's copy of the cube",
     [](const std::filesystem::path& kept) {
         // Two levels up from the file is outside the store's folder, so the copy does not count
         // among the files left in it.
         const std::filesystem::path users = kept.parent_path().parent_path() / "users_cube.ktx";
         std::filesystem::copy_file(kept, users, std::filesystem::copy_options::overwrite_existing);
         std::filesystem::remove(kept);
         std::filesystem::create_symlink(users, kept);
     }},
    {"a second name of a user's copy of the cube",
     [](const std::filesystem::path& kept) {
         const std::filesystem::path users = kept.parent_path().parent_path() / "users_second.ktx";
         std::filesystem::copy_file(kept, users, std::filesystem::copy_options::overwrite_existing);
         std::filesystem::remove(kept);
         // A hard link is a regular file with the right bytes, so neither its type nor its digest
         // sets it apart. What differs is that the file has a second name.
         std::filesystem::create_hard_link(users, kept);
     }},
    {"a file past the cap",
     [](const std::filesystem::path& kept) {
         // One byte past the larger of the two caps, so the same entry is too big for either
         // store.
         std::filesystem::resize_file(
             kept, std::max(ShowcaseSkyStore::kMaxSkyBytes, ShowcasePolyHavenEnvStore::kMaxLightBytes) + 1);
     }},
    {"no cube under the bare name it was kept by before",
     [](const std::filesystem::path& kept) {
         std::filesystem::remove(kept);
         // "<base>-<digest12>.ktx" was "<base>.ktx".
         const std::string name = kept.filename().string();
         // The digest part is a dash, 12 characters and .ktx, 17 in all. Cutting it from a name
         // such as venice_sunset-<digest12>.ktx leaves venice_sunset, and .ktx is put back on.
         std::ofstream(kept.parent_path() / (name.substr(0, name.size() - 17) + ".ktx")) << "not a cube";
     }},
};

// A bake of the served picture: a small cube whose texels are its second byte ('?' of "#?RADIANCE").
ShowcasePolyHavenEnvStore::Bake countedLightBake(int& bakes) {
    // The returned bake refers to the caller's counter, which must therefore outlive the store
    // that holds the bake.
    return [&bakes](QByteArray bytes) -> Task<ShowcaseIblBake> {
        ++bakes;
        // Taking a texel value from the picture shows that the downloaded bytes reached the bake,
        // and makes equal downloads give equal cubes and so equal digests.
        const QByteArray cube = test::ktxCube(4, 3, bytes.at(1));
        co_return ShowcaseIblBake{std::vector<uint8_t>(cube.begin(), cube.end())};
    };
}

// What may stand where the light cube was kept by the next start: each is removed and baked again,
// and the record keeps what it knew.
TEST_F(EnvStoreTest, KeptLightsThatNoLongerHoldTheirBakeAreRemovedAndBakedAgain) {
    int bakes = 0;
    ShowcasePolyHavenEnvStore counting{client, appData.path().toStdString(), countedLightBake(bakes)};
    serveAsset();
    const ShowcaseEnvResult sound = waitForFuture(counting.ensure("ph:venice_sunset"));
    ASSERT_TRUE(sound.ready());
    const std::filesystem::path kept = sound.file;
    const std::filesystem::path folder = kept.parent_path();
    // Each round ends with a sound cube under the same name, and that is what the next entry
    // spoils.
    for (const KeptCubeSpoil& spoil : kKeptCubeSpoils) {
        SCOPED_TRACE(spoil.what);
        const int before = bakes;
        spoil.spoil(kept);
        // Queued again every round, because the new bake needs its own file list and picture.
        serveAsset();
        // A new capture per round, so the removal message of an earlier round cannot satisfy this
        // one.
        LogCapture log;
        const ShowcaseEnvResult again = waitForFuture(counting.ensure("ph:venice_sunset"));
        ASSERT_TRUE(again.ready());
        EXPECT_EQ(bakes, before + 1);
        EXPECT_TRUE(log.contains("; removed it, to bake it again"));
        // The bake gives the same bytes as before, so the digest and with it the file name do not
        // change. The equal entry shows that the record survived the loss of its cube.
        EXPECT_EQ(again.file, kept);
        EXPECT_EQ(again.entry, sound.entry);
        EXPECT_EQ(slurp(kept), test::ktxCube(4, 3, '?').toStdString());
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(folder))
            names.push_back(item.path().filename().string());
        // Directory order is unspecified, hence the sort. The cube comes first because a dash
        // sorts before a dot. The exact list also rules out leftover temporary files and bare
        // names.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{kept.filename().string(), "venice_sunset.json"}));
    }
}

// A light cube kept under its bare name by earlier versions: one that passes is answered, by its
// digest's name from then on, without a bake or a request.
TEST_F(EnvStoreTest, ALightKeptUnderItsBareNameIsTakenOverByItsDigest) {
    const auto folder = std::filesystem::path(appData.path().toStdString()) / "showcase" / "ibl_ph";
    std::filesystem::create_directories(folder);
    // Larger and with other texels than the counting bake produces, so an answer with these bytes
    // cannot come from a new bake.
    const QByteArray before = test::ktxCube(8, 4, 'b');
    std::ofstream(folder / "venice_sunset.ktx", std::ios::binary) << before.toStdString();
    // The record already says bake 2, so the light counts as current and is taken over instead of
    // being baked again.
    std::ofstream(folder / "venice_sunset.json") << R"({"assetId":"venice_sunset","name":"Kept","bake":2})";
    int bakes = 0;
    ShowcasePolyHavenEnvStore counting{client, appData.path().toStdString(), countedLightBake(bakes)};
    const ShowcaseEnvResult result = waitForFuture(counting.ensure("ph:venice_sunset"));
    ASSERT_TRUE(result.ready());
    EXPECT_EQ(result.file, folder / showcaseCubeFileName("venice_sunset", before));
    EXPECT_EQ(slurp(result.file), before.toStdString());
    EXPECT_FALSE(std::filesystem::exists(folder / "venice_sunset.ktx"));
    EXPECT_EQ(result.entry->label, "Kept");
    EXPECT_EQ(bakes, 0);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(EnvStoreTest, ListingRowsNameTheEnvironmentAndCreditItsAuthors) {
    serveAsset("4k");
    PolyHavenAsset row;
    row.id = "venice_sunset";
    // The byte 0xFF cannot occur in UTF-8. It is kept as the replacement character U+FFFD, the
    // three bytes EF BF BD checked below, so the record can be written as valid JSON text.
    row.name = "Venice at Dusk\xff";  // broken UTF-8 from the network
    row.authors = {"Greg", "Ann"};
    const ShowcaseEnvResult result = waitForFuture(store.ensure("ph:venice_sunset", row));
    ASSERT_TRUE(result.ready());
    EXPECT_EQ(server.requests()[1].path, "/dl/venice_sunset_4k.hdr") << "1k missing: the next in order is 4k";
    // The listing is read from the records on disk, so it shows the row's name and joined authors
    // as they were saved.
    const auto records = store.list();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "Venice at Dusk\xEF\xBF\xBD");
    EXPECT_EQ(records[0].author, "Greg, Ann");
}

TEST_F(EnvStoreTest, FailuresAnswerNotFoundOrUnreachableAndLeaveNoFiles) {
    LogCapture log;
    // An asset without an HDR file ends after the first request as not found, so no picture is
    // queued for it.
    server.enqueue({200, R"({"hdri":{}})"});
    EXPECT_EQ(waitForFuture(store.ensure("ph:bare")).kind, ShowcaseEnvResult::Kind::notFound);

    server.enqueue({200, QByteArray::fromStdString(R"({"hdri":{"1k":{"hdr":{"url":")" + server.baseUrl().toStdString() +
                                                   R"(/x.hdr"}}}})")});
    // Here the lookup and the download both work and the bytes are no picture. That counts as
    // unreachable, not as not found.
    server.enqueue({200, "not a picture", "application/octet-stream"});
    EXPECT_EQ(waitForFuture(store.ensure("ph:broken")).kind, ShowcaseEnvResult::Kind::unreachable);
    EXPECT_TRUE(log.contains("[showcase] poly haven env broken failed: "));

    const size_t requests = server.requests().size();
    // Malformed ids are answered as not found before any request is made, which the unchanged
    // count confirms.
    for (const std::string id : {"ph:../../etc", "ph:", "ph:Upper", "ph:a/b"})
        EXPECT_EQ(waitForFuture(store.ensure(id)).kind, ShowcaseEnvResult::Kind::notFound) << id;
    EXPECT_EQ(server.requests().size(), requests);

    // Nothing is expected to listen on port 1, so connecting fails at once without leaving the
    // machine. TearDown clears the address again.
    PolyHavenConfig::apiBaseUrl = "http://127.0.0.1:1";
    EXPECT_EQ(waitForFuture(store.ensure("ph:venice_sunset")).kind, ShowcaseEnvResult::Kind::unreachable);
    ShowcaseSkyStore sky{client, appData.path().toStdString()};
    EXPECT_FALSE(waitForFuture(sky.ensure("venice_sunset", true)));
    EXPECT_TRUE(log.contains("[showcase] sky venice_sunset: Could not reach Poly Haven ("));
    // None of the failures above may leave a record behind, or the asset would be listed as if it
    // had been baked.
    EXPECT_TRUE(store.list().empty());
}

TEST_F(EnvStoreTest, ListsReadableRecordsNewestFirst) {
    const auto folder = std::filesystem::path(appData.path().toStdString()) / "showcase" / "ibl_ph";
    // A directory whose name ends like a record, which the listing has to pass over.
    std::filesystem::create_directories(folder / "nested.json");
    const auto write = [&](const std::string& file, const std::string& text, int ageSeconds) {
        std::ofstream(folder / file) << text;
        // Times are set by hand, because files written in quick succession could share one and
        // leave the order open.
        std::filesystem::last_write_time(
            folder / file, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    };
    write("older.json", R"({"assetId":"older","keyTravel":[1,2]})", 100);
    write("newer.json", R"({"assetId":"newer"})", 10);
    // The newest of them, so if unreadable records were not skipped it would take the first place.
    write("broken.json", "{", 1);
    write("other.ktx", "x", 1);
    LogCapture log;
    const auto records = store.list();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].assetId, "newer");
    EXPECT_EQ(records[1].assetId, "older");
    EXPECT_EQ(records[1].keyTravel, (std::array<double, 3>{-0.4, -0.8, -0.4})) << "two numbers take the default";
    // A record without a name goes by its asset id.
    EXPECT_EQ(records[1].name, "older");
    EXPECT_TRUE(log.contains("[showcase] poly haven env record " + (folder / "broken.json").string() + ": "));
}

TEST(ShowcasePolyHavenEnvRecordEntry, KeyLightFollowsHowDirectionalThePictureIs) {
    ShowcasePolyHavenEnvRecord record;
    record.assetId = "x";
    struct Case {
        double directional;
        double intensity;
        double softness;
    };
    // The value is held to 0 to 1 and then blends in a straight line: intensity runs from 25000 to
    // 70000 and softness from 14 down to 5. Halfway, 0.5 gives 25000 + 22500 = 47500 and 14 - 4.5
    // = 9.5, while 1.4 counts as 1 and -1 as 0.
    for (const Case c : {Case{1.4, 70000, 5}, Case{0, 25000, 14}, Case{-1, 25000, 14}, Case{0.5, 47500, 9.5}}) {
        record.directional = c.directional;
        EXPECT_DOUBLE_EQ(record.entry().keyLight.intensity, c.intensity) << c.directional;
        EXPECT_DOUBLE_EQ(record.entry().keyLight.softness, c.softness) << c.directional;
    }
    // The colour is scaled by its largest part, so 2, 1, 0.5 becomes 1, 0.5, 0.25, which round to
    // the bytes FF, 80 and 40 behind an opaque alpha.
    record.keyColor = {2, 1, 0.5};
    EXPECT_EQ(record.entry().keyLight.color, 0xFFFF8040u);
    // The largest part is 0 here and cannot be divided by, so black has to come out as opaque
    // black.
    record.keyColor = {0, 0, 0};
    EXPECT_EQ(record.entry().keyLight.color, 0xFF000000u);
    EXPECT_DOUBLE_EQ(record.entry().backdropGain, 2.022);
    EXPECT_DOUBLE_EQ(record.entry().iblIntensity, 30000);
    EXPECT_EQ(ShowcasePolyHavenEnvRecord::fromJson(record.toJson()), record);
}

TEST(ShowcasePolyHavenEnvNames, NamesAndKeyTravel) {
    EXPECT_EQ(showcasePolyHavenNameOf("kloppenheim_06_puresky"), "Kloppenheim 06 Puresky");
    // Empty pieces between underscores are dropped, so leading, doubled and trailing ones add no
    // blanks.
    EXPECT_EQ(showcasePolyHavenNameOf("__a__b_"), "A B");
    EXPECT_EQ(showcasePolyHavenAssetIdOf(showcasePolyHavenEnvId("dusk")), "dusk");
    EXPECT_TRUE(isShowcasePolyHavenEnv("ph:dusk"));
    EXPECT_FALSE(isShowcasePolyHavenEnv("studio"));

    // The input points towards the light and the result is the way the light travels, so a light
    // straight overhead gives -1 in y.
    const auto overhead = showcaseKeyTravel({0, 1, 0});
    EXPECT_DOUBLE_EQ(overhead[1], -1);
    // The angle is 35 degrees in radians, the lowest height the key light is given. A light on the
    // horizon is raised to it: 1, 0, 0 turns into about -0.819, -0.574, 0.
    const double c35 = std::cos(0.6108652381980153), s35 = std::sin(0.6108652381980153);
    const auto horizon = showcaseKeyTravel({1, 0, 0});
    EXPECT_NEAR(horizon[0], -c35, 1e-12);
    EXPECT_NEAR(horizon[1], -s35, 1e-12);
    EXPECT_NEAR(horizon[2], 0, 1e-12);
    const auto straightDown = showcaseKeyTravel({0, -1, 0});
    EXPECT_NEAR(straightDown[1], -s35, 1e-12) << "no azimuth: the horizontal part stays 0";
}

// A bake of the served picture: a small cube whose texels are its second byte ('?' of "#?RADIANCE").
ShowcaseSkyStore::Bake countedBake(std::vector<std::optional<SkyNormalisation>>& asked) {
    // Notes the scale asked for on each bake, so the length of the list is the number of bakes.
    // The list is held by reference and must outlive the store.
    return [&asked](QByteArray bytes, std::optional<SkyNormalisation> normalise) -> Task<QByteArray> {
        asked.push_back(normalise);
        co_return test::ktxCube(4, 3, bytes.at(1));
    };
}

TEST_F(EnvStoreTest, SkyStoreBakesTheTwoKayFileOncePerScale) {
    std::vector<std::optional<SkyNormalisation>> asked;
    ShowcaseSkyStore sky{client, appData.path().toStdString(), countedBake(asked)};
    serveAsset("2k");
    const auto ktx = waitForFuture(sky.ensure("venice_sunset", true));
    ASSERT_TRUE(ktx);
    EXPECT_EQ(*ktx, test::ktxCube(4, 3, '?'));
    const std::filesystem::path kept = sky.folder() / showcaseCubeFileName("venice_sunset.n.v1", *ktx);
    // After the base come a dash, 12 digest characters and the four of .ktx.
    EXPECT_EQ(kept.filename().string().size(), std::string("venice_sunset.n.v1-").size() + 12 + 4);
    EXPECT_EQ(slurp(kept), ktx->toStdString());
    EXPECT_EQ(server.requests()[1].path, "/dl/venice_sunset_2k.hdr");
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_TRUE(asked[0]);
    EXPECT_DOUBLE_EQ(asked[0]->clampFactor, 50);
    EXPECT_DOUBLE_EQ(asked[0]->targetLuminance, 0.72);
    // No answers are queued for this call, so the same bytes have to come from what was kept, and
    // the request count stays at two.
    EXPECT_EQ(waitForFuture(sky.ensure("venice_sunset", true)), ktx);
    EXPECT_EQ(server.requests().size(), 2u);

    // The raw and the normalised sky are kept under different names, r and n, so the raw one needs
    // a download and a bake of its own.
    serveAsset("2k");
    const auto raw = waitForFuture(sky.ensure("venice_sunset", false));
    ASSERT_TRUE(raw);
    EXPECT_TRUE(std::filesystem::exists(sky.folder() / showcaseCubeFileName("venice_sunset.r.v1", *raw)));
    EXPECT_FALSE(asked.back()) << "the raw sky keeps the picture's own scale";
    // An id with path steps gives an empty answer, like any other failure of this store.
    EXPECT_FALSE(waitForFuture(sky.ensure("../x", true)));
}

TEST_F(EnvStoreTest, KeptSkiesThatNoLongerHoldTheirBakeAreRemovedAndBakedAgain) {
    std::vector<std::optional<SkyNormalisation>> asked;
    ShowcaseSkyStore sky{client, appData.path().toStdString(), countedBake(asked)};
    serveAsset("2k");
    const std::optional<QByteArray> sound = waitForFuture(sky.ensure("venice_sunset", true));
    ASSERT_TRUE(sound);
    const std::filesystem::path kept = sky.folder() / showcaseCubeFileName("venice_sunset.n.v1", *sound);
    for (const KeptCubeSpoil& spoil : kKeptCubeSpoils) {
        SCOPED_TRACE(spoil.what);
        spoil.spoil(kept);
        serveAsset("2k");
        LogCapture log;
        // Read after the spoiling and before the call, so exactly one more entry means exactly one
        // new bake.
        const size_t bakes = asked.size();
        EXPECT_EQ(waitForFuture(sky.ensure("venice_sunset", true)), sound);
        EXPECT_EQ(asked.size(), bakes + 1);
        EXPECT_TRUE(log.contains("; removed it, to bake it again"));
        EXPECT_EQ(slurp(kept), sound->toStdString());
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(sky.folder()))
            names.push_back(item.path().filename().string());
        // The sky store keeps no record beside its cubes, so the fresh cube is the one file
        // expected here, and no sort is needed.
        EXPECT_EQ(names, std::vector<std::string>{kept.filename().string()});
    }
}

TEST_F(EnvStoreTest, ASkyKeptUnderItsBareNameIsTakenOverByItsDigest) {
    std::vector<std::optional<SkyNormalisation>> asked;
    ShowcaseSkyStore sky{client, appData.path().toStdString(), countedBake(asked)};
    std::filesystem::create_directories(sky.folder());
    const QByteArray before = test::ktxCube(8, 4, 'b');
    // The r in the bare name stands for the raw scale, so the call below must ask without
    // normalisation to find it.
    std::ofstream(sky.folder() / "venice_sunset.r.v1.ktx", std::ios::binary) << before.toStdString();
    EXPECT_EQ(waitForFuture(sky.ensure("venice_sunset", false)), before);
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(std::filesystem::exists(sky.folder() / "venice_sunset.r.v1.ktx"));
    EXPECT_EQ(slurp(sky.folder() / showcaseCubeFileName("venice_sunset.r.v1", before)), before.toStdString());
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

// Uses the store's own bake and not a counting one, so the real cube has to pass the sky check
// both when new and when read back.
TEST(ShowcaseSkyStoreBake, TheDefaultBakeWritesTheWholeSkyCube) {
    test::LocalHttpServer server;
    PolyHavenConfig::apiBaseUrl = server.baseUrl().toStdString();
    PolyHavenClient client{"1.0.0"};
    QTemporaryDir appData;
    ShowcaseSkyStore sky{client, appData.path().toStdString()};
    const std::string url = server.baseUrl().toStdString() + "/dl/dusk_2k.hdr";
    server.enqueue({200, QByteArray::fromStdString(R"({"hdri":{"2k":{"hdr":{"url":")" + url + R"("}}}})")});
    server.enqueue({200, panorama(), "application/octet-stream"});
    const auto ktx = waitForFuture(sky.ensure("dusk", true));
    // Cleared before the assert can return early. The second call below therefore runs without the
    // server's address and depends on the kept cube.
    PolyHavenConfig::apiBaseUrl.clear();
    ASSERT_TRUE(ktx);
    // The size is pinned to the byte, so a change to the cube's dimensions or texel format that
    // alters its length fails here.
    EXPECT_EQ(ktx->size(), 14'155'908);
    EXPECT_NO_THROW(checkShowcaseKtxCube(*ktx, "sky"));
    // Found again on disk, it passes the same check.
    EXPECT_EQ(waitForFuture(sky.ensure("dusk", true)), ktx);
    EXPECT_EQ(server.requests().size(), 2u);
}

}  // namespace
}  // namespace vd
