/*
 * Drives a ShowcaseAssetStore against a temporary data folder, a fake source of catalogue rows and
 * a local HTTP server, and checks what lands on disk, in the index and in the log. The fixture's
 * serve() puts bytes behind the server and a matching row into FakeRows; ensure() then asks the
 * store and waits for its result. Tests change the rows, the kept files or the index between two
 * calls on one store, so they rely on the store looking again at each call. The counters in
 * FakeRows and the server tell a fresh download from an answer off the disk. A last test covers
 * the row parser alone.
 */
#include "services/showcase/asset_store/showcase_asset_store.h"

#include "framework/assets/asset_paths.h"
#include "framework/logging/log_capture.h"
#include "services/showcase/asset_store/parse_showcase_remote_rows.h"
#include "services/showcase/asset_store/showcase_asset_index.h"
#include "services/storage/sha256_digest.h"
#include "services/storage/storage_test_support.h"
#include "support/file_open_watch.h"
#include "support/python_file_server.h"
#include "support/wait_for_future.h"

#include <QCoro/QCoroTimer>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>

namespace vd {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Kind = ShowcaseAssetResult::Kind;

// Rows the test sets, answered after a moment so that calls can overlap; or a failing backend.
class FakeRows : public ShowcaseRemoteRows {
  public:
    // Takes ids by value because the coroutine outlives the caller's expression: after the sleep a
    // reference could dangle.
    Task<ShowcaseRemoteRowMap> fetch(std::vector<std::string> ids) override {
        // Counted before the first suspension, so an overlapping second fetch would show even
        // while the first still sleeps.
        ++calls;
        co_await QCoro::sleepFor(5ms);
        // Thrown after the sleep, so the failure arrives through the awaited task as a lost
        // connection would. The text reappears in the store's log line.
        if (offline) throw std::runtime_error("no network");
        ShowcaseRemoteRowMap answer;
        // Ids without a row are left out of the answer rather than reported, which is how a test
        // gets "the backend has no row".
        for (const std::string& id : ids)
            if (const auto row = rows.find(id); row != rows.end()) answer.insert(*row);
        co_return answer;
    }

    ShowcaseRemoteRowMap rows;
    bool offline = false;
    int calls = 0;
};

// The format becomes the extension of the kept file: "phone" ends in .glb, "studio" in .ktx.
ShowcaseCatalogEntry entryOf(std::string id, ShowcaseAssetKind kind, std::optional<std::string> elementId) {
    ShowcaseCatalogEntry entry;
    entry.id = std::move(id);
    entry.kind = kind;
    entry.elementId = std::move(elementId);
    entry.format = kind == ShowcaseAssetKind::environment ? "ktx" : "glb";
    return entry;
}

std::string digestOf(const std::string& bytes) {
    return sha256Hex(bytes);
}

// Joins the captured lines for failure messages, so a missing log text is shown beside what was
// logged instead.
std::string linesOf(const LogCapture& log) {
    std::string text;
    for (const std::string& line : log.lines()) text += line + "\n";
    return text;
}

// Fixture with one catalogue that holds a case for each route: plain downloads, an entry without
// an element, an id unfit for a file name, and two entries answered from shipped files.
class ShowcaseAssetStoreTest : public test::AppDataFolders {
  protected:
    void SetUp() override {
        AppDataFolders::SetUp();
        served = root / "served";
        fs::create_directories(served);
        // Started after the folder exists, since the server is given that folder to serve from.
        server = std::make_unique<test::PythonFileServer>(served);
        ShowcaseCatalogEntry laptop = entryOf("macbook_pro", ShowcaseAssetKind::device, "el_mac");
        // The lid rig is what routes this entry to the shipped file; the same id without it is
        // downloaded like the others.
        laptop.lidRig = ShowcaseLaptopLid{};
        catalog = ShowcaseAssetCatalog({entryOf("phone", ShowcaseAssetKind::device, "el_phone"),
                                        entryOf("studio", ShowcaseAssetKind::environment, "el_studio"),
                                        entryOf("no_element", ShowcaseAssetKind::backdrop, std::nullopt),
                                        entryOf("../escape", ShowcaseAssetKind::device, "el_escape"), laptop,
                                        entryOf("env_studio", ShowcaseAssetKind::environment, std::nullopt)});
    }
    void TearDown() override {
        // Stops the server before the base class tears down, because the served folder lies under
        // the base's root.
        server.reset();
        AppDataFolders::TearDown();
    }

    // Serves bytes under name and gives the row for elementId.
    void serve(const std::string& elementId, const std::string& name, const std::string& bytes) {
        writeText(served / name, bytes);
        // Digest and size come from the very bytes written above, so a row made here is
        // consistent. Tests that need a bad row assign rows.rows themselves.
        rows.rows[elementId] = {server->url(name).toString().toStdString(), digestOf(bytes),
                                static_cast<std::int64_t>(bytes.size())};
    }
    // Blocks until the result is there. A test that needs two calls in flight must call
    // store.ensure directly and wait afterwards.
    ShowcaseAssetResult ensure(ShowcaseAssetStore& store, const std::string& id) {
        return test::waitForFuture(store.ensure(id));
    }
    nlohmann::json index() const { return nlohmann::json::parse(readText(normal / "showcase" / "index.json")); }
    fs::path models() const { return normal / "showcase" / "models"; }

    fs::path served;
    std::unique_ptr<test::PythonFileServer> server;
    ShowcaseAssetCatalog catalog;
    // Tests edit the rows and the offline flag after building a store and expect its next call to
    // notice, so the store must refer to this object, not to a copy.
    FakeRows rows;
};

TEST_F(ShowcaseAssetStoreTest, DownloadsOnceRemembersAndSweepsTheOldVersion) {
    serve("el_phone", "phone_v1.glb", std::string(3000, 'a'));
    ShowcaseAssetStore store(catalog, rows);
    const ShowcaseAssetResult first = ensure(store, "phone");
    ASSERT_EQ(first.kind, Kind::ready);
    // A kept name is the id, a dash, the first 12 digits of the content's digest and the
    // extension. New content therefore gets a new name, and two versions cannot collide under one.
    const std::string v1 = "phone-" + digestOf(std::string(3000, 'a')).substr(0, 12) + ".glb";
    EXPECT_EQ(first.file, models() / v1);
    EXPECT_EQ(first.entry->id, "phone");
    // Compares the whole document, so an extra entry or field in the index fails here too. The
    // index holds no full digest, just name and size.
    EXPECT_EQ(index(), nlohmann::json::parse(R"({"phone":{"name":")" + v1 + R"(","bytes":3000}})"));

    // The same version again is answered from disk.
    EXPECT_EQ(ensure(store, "phone").file, first.file);
    EXPECT_EQ(server->gets("phone_v1.glb"), 1);

    // A new version replaces the old file and the index names the new one.
    serve("el_phone", "phone_v2.glb", std::string(2000, 'b'));
    // Same element, new digest: the row now disagrees with the remembered name, which is what
    // triggers the second download.
    const ShowcaseAssetResult second = ensure(store, "phone");
    ASSERT_EQ(second.kind, Kind::ready);
    EXPECT_FALSE(fs::exists(first.file));
    EXPECT_EQ(index()["phone"]["name"], second.file.filename().string());

    // An environment goes to its own folder.
    serve("el_studio", "studio.ktx", "KTX bytes");
    // The served text is no real texture, so this passes only while the store judges a download by
    // its row and not by its format.
    EXPECT_EQ(ensure(store, "studio").file.parent_path(), normal / "showcase" / "ibl");
}

TEST_F(ShowcaseAssetStoreTest, OverlappingCallsShareOneFetchAndOneDownload) {
    serve("el_phone", "phone.glb", std::string(5000, 'c'));
    ShowcaseAssetStore store(catalog, rows);
    // Both calls are made before either is waited for. The 5 ms pause in FakeRows keeps the first
    // one pending when the second arrives.
    QFuture<ShowcaseAssetResult> a = store.ensure("phone");
    QFuture<ShowcaseAssetResult> b = store.ensure("phone");
    EXPECT_EQ(test::waitForFuture(a).file, test::waitForFuture(b).file);
    EXPECT_EQ(rows.calls, 1);
    EXPECT_EQ(server->gets("phone.glb"), 1);
    // Finished calls are forgotten: the next one asks again.
    ASSERT_EQ(ensure(store, "phone").kind, Kind::ready);
    // The row is fetched anew although the file is already kept: remembering saves the download,
    // not the question whether there is a newer version.
    EXPECT_EQ(rows.calls, 2);
}

TEST_F(ShowcaseAssetStoreTest, MissingAssetsAreNotFoundWithoutADownload) {
    ShowcaseAssetStore store(catalog, rows);
    EXPECT_EQ(ensure(store, "unknown").kind, Kind::notFound);
    EXPECT_EQ(ensure(store, "no_element").kind, Kind::notFound);
    EXPECT_EQ(ensure(store, "../escape").kind, Kind::notFound);  // never a file name
    // These three are settled from the catalogue alone. "../escape" has an element id, so it is
    // its own id that rules it out before the backend is asked.
    EXPECT_EQ(rows.calls, 0);
    EXPECT_EQ(ensure(store, "phone").kind, Kind::notFound);  // the backend has no row
    EXPECT_EQ(rows.calls, 1);
}

// No row is served here, so a store that did ask the backend for the laptop would come back with
// notFound instead of ready.
TEST_F(ShowcaseAssetStoreTest, ShippedLaptopIsCopiedOutWithoutTheBackendOrTheIndex) {
    ShowcaseAssetStore store(catalog, rows);
    const ShowcaseAssetResult first = ensure(store, "macbook_pro");
    ASSERT_EQ(first.kind, Kind::ready);
    EXPECT_EQ(first.file.parent_path(), models());
    EXPECT_TRUE(first.file.filename().string().starts_with("macbook_pro-"));
    EXPECT_EQ(first.file.extension(), ".glb");
    // "glTF" is the magic at the start of a binary glTF file, so this shows real model content and
    // not an empty or partial copy.
    EXPECT_EQ(readText(first.file).substr(0, 4), "glTF");
    const auto modified = fs::last_write_time(first.file);
    EXPECT_EQ(ensure(store, "macbook_pro").file, first.file);
    // An unchanged time shows that the sound copy was left in place and not rewritten with equal
    // bytes.
    EXPECT_EQ(fs::last_write_time(first.file), modified);
    EXPECT_EQ(rows.calls, 0);
    EXPECT_FALSE(fs::exists(normal / "showcase" / "index.json"));
    // Catches a work folder left behind beside the copy.
    for (const auto& item : fs::directory_iterator(models())) EXPECT_TRUE(item.is_regular_file());

    // Without a lid rig the laptop is an ordinary download.
    ShowcaseAssetStore plain(ShowcaseAssetCatalog({entryOf("macbook_pro", ShowcaseAssetKind::device, "el_mac")}), rows);
    // With the shipped route gone, the store asks for el_mac, finds no row and answers notFound,
    // hence the single call counted below.
    EXPECT_EQ(ensure(plain, "macbook_pro").kind, Kind::notFound);
    EXPECT_EQ(rows.calls, 1);
}

TEST_F(ShowcaseAssetStoreTest, RememberedFileAnswersWhenTheBackendOrTheDownloadFails) {
    serve("el_phone", "phone.glb", std::string(4000, 'd'));
    ShowcaseAssetStore store(catalog, rows);
    const ShowcaseAssetResult online = ensure(store, "phone");
    ASSERT_EQ(online.kind, Kind::ready);

    LogCapture log;
    rows.offline = true;
    // Compares the whole result, so the fallback must carry the same kind, entry, file and size as
    // the online answer, not merely some ready file.
    EXPECT_EQ(ensure(store, "phone"), online);
    EXPECT_TRUE(log.contains("[showcase] catalog row for phone unreachable - no network"));

    // A row over the download cap is refused before any request; the remembered file stands in.
    rows.offline = false;
    // The digest is well formed, 64 lowercase hex digits, so the declared 9,000,000 bytes are what
    // gets the row refused. The zero request count proves that the size is judged from the row,
    // before any transfer.
    rows.rows["el_phone"] = {server->url("big.glb").toString().toStdString(), std::string(64, 'e'), 9000000};
    EXPECT_EQ(ensure(store, "phone"), online);
    EXPECT_EQ(server->gets("big.glb"), 0);

    // Once the file is gone by hand, offline means unreachable.
    fs::remove(online.file);
    rows.offline = true;
    EXPECT_EQ(ensure(store, "phone").kind, Kind::unreachable);
}

// What another program, a full disk or a crash may leave under a kept file's name.
const struct Damage {
    const char* what;
    std::function<void(const fs::path&)> spoil;
} kDamages[] = {
    {"zeros of its size",
     [](const fs::path& file) {
         // The size is read before the cut. Shrinking to 0 drops the content and growing back
         // fills with zeros, so a check of the size alone would pass this file.
         const auto bytes = fs::file_size(file);
         fs::resize_file(file, 0);
         fs::resize_file(file, bytes);
     }},
    {"other bytes of its size",
     [](const fs::path& file) {
         // Opening for both reading and writing keeps the existing content; opening for writing
         // alone would truncate the file and change its size.
         std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
         // Overwrites bytes 1000 to 1006, so a file spoiled this way must be at least 1007 bytes
         // long to keep its size. The downloads used with it have 3000.
         out.seekp(1000);
         out.write("damaged", 7);
     }},
    {"a cut", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
    {"a pipe that nobody writes", [](const fs::path& file) {
         // The name must be free first, since mkfifo fails on an existing one. Opening a pipe for
         // reading blocks until a writer comes, so a store that opened it without looking at its
         // type would hang.
         fs::remove(file);
         ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
     }},
};

TEST_F(ShowcaseAssetStoreTest, ShippedCopiesThatNoLongerHoldTheShippedBytesAreMadeAgain) {
    ShowcaseAssetStore store(catalog, rows);
    // Covers both folders: the laptop is kept as a model, env_studio as an environment. The latter
    // has no element id and still answers ready, because its file ships.
    for (const char* id : {"macbook_pro", "env_studio"}) {
        const ShowcaseAssetResult sound = ensure(store, id);
        ASSERT_EQ(sound.kind, Kind::ready) << id;
        const std::string shipped = readText(sound.file);
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(std::string(id) + ", " + damage.what);
            damage.spoil(sound.file);
            // A new capture for each damage, so a message from an earlier round cannot satisfy the
            // check below.
            LogCapture log;
            EXPECT_EQ(ensure(store, id), sound);
            // Compared inside EXPECT_TRUE so that a mismatch does not print two whole binary
            // files.
            EXPECT_TRUE(readText(sound.file) == shipped);
            EXPECT_TRUE(log.contains(sound.file.filename().string() + " did not hold the shipped " + id + "; made it again"));
        }
    }
    EXPECT_EQ(rows.calls, 0);
}

// A user's file of the very bytes the copy must hold, put under the copy's name as a link or as a
// second name: read through the name it would pass, so only leaving it unread tells.
TEST_F(ShowcaseAssetStoreTest, CopiesThatLeadToAUsersFileAreMadeAgainWithoutOpeningIt) {
    // The phone takes the download path, the laptop the shipped one; both must refuse a name that
    // leads elsewhere.
    serve("el_phone", "phone.glb", std::string(3000, 'k'));
    ShowcaseAssetStore store(catalog, rows);
    for (const char* id : {"macbook_pro", "phone"}) {
        const ShowcaseAssetResult sound = ensure(store, id);
        ASSERT_EQ(sound.kind, Kind::ready) << id;
        const std::string bytes = readText(sound.file);
        for (const bool secondName : {false, true}) {
            SCOPED_TRACE(std::string(id) + (secondName ? ", a second name" : ", a link"));
            const fs::path users = root / "outside" / (std::string(id) + (secondName ? "-hard.glb" : ".glb"));
            writeText(users, bytes);
            // Neither kind of link can be created over an existing name.
            fs::remove(sound.file);
            // A hard link looks like a regular file; its link count of 2 is what gives it away. A
            // symbolic link shows by its type, if it is not followed.
            if (secondName)
                fs::create_hard_link(users, sound.file);
            else
                fs::create_symlink(users, sound.file);
            // Starts after the user's file was written, so the test's own write is not counted.
            test::FileOpenWatch watch(users.string());
            ASSERT_TRUE(watch.watching());
            EXPECT_EQ(ensure(store, id), sound);
            // Checked before the readText(users) below, which opens the file itself.
            EXPECT_EQ(watch.opens(), 0) << users << " was opened";
            // lstat does not follow links, so a symbolic link still in place would fail S_ISREG,
            // and a leftover hard link would fail the count of 1.
            struct stat kept {};
            ASSERT_EQ(::lstat(sound.file.c_str(), &kept), 0);
            EXPECT_TRUE(S_ISREG(kept.st_mode) && kept.st_nlink == 1);
            EXPECT_TRUE(readText(sound.file) == bytes);
            // Guards against a repair that writes through the link and so changes the user's file.
            EXPECT_TRUE(readText(users) == bytes);
        }
    }
}

// Where the data folder can hold no copy, the shipped file is answered where it ships, and the
// log says why no copy is kept.
TEST_F(ShowcaseAssetStoreTest, ShippedAssetsAreReadWhereTheyShipWhenNoCopyCanBeKept) {
    const fs::path shipped = vd::assetPath(QStringLiteral("appicon_showcase/macbook_pro.glb")).toStdString();
    const auto shippedBytes = static_cast<std::int64_t>(fs::file_size(shipped));
    const struct {
        const char* what;
        // Spoils the data folder; answers what undoes it, or none when this machine cannot.
        std::function<std::optional<std::function<void()>>()> spoil;
        // Text the log must contain as the reason, so that each case fails for its own cause and
        // not for another.
        const char* why;
    } cases[] = {
        {"a file where the models folder goes",
         [&]() -> std::optional<std::function<void()>> {
             writeText(models(), "not a folder");
             return [&] { fs::remove(models()); };
         },
         "Not a directory"},
        {"a models folder that takes no new file, its copy spoiled",
         [&]() -> std::optional<std::function<void()>> {
             // A store of its own makes the copy while the folder still takes files; the store
             // under test is built after the spoiling.
             ShowcaseAssetStore first(catalog, rows);
             const ShowcaseAssetResult made = ensure(first, "macbook_pro");
             // Zeroes the copy at its full size. An intact copy would simply be answered and the
             // locked folder would never matter.
             fs::resize_file(made.file, 0);
             fs::resize_file(made.file, static_cast<std::uintmax_t>(shippedBytes));
             const std::string folder = models().string();
             // Permission bits do not stop root from creating files, so root needs the immutable
             // flag instead.
             if (!runningAsRoot()) {
                 fs::permissions(models(), fs::perms::owner_read | fs::perms::owner_exec);
                 // Captures the folder by value because this function is called after the
                 // enclosing one has returned.
                 return [folder] { fs::permissions(folder, fs::perms::owner_all); };
             }
             // Not each file system or container supports the flag; without it the case cannot be
             // set up and is skipped.
             if (std::system(("chattr +i '" + folder + "' 2>/dev/null").c_str()) != 0) return std::nullopt;
             return [folder] { static_cast<void>(std::system(("chattr -i '" + folder + "'").c_str())); };
         },
         "cannot create a folder in"},
        // A full disk refuses the bytes as a file size limit does: the write fails part way.
        {"a disk that takes no more bytes",
         [&]() -> std::optional<std::function<void()>> {
             // Drops the copy from the case before, so that a new one has to be written and runs
             // into the limit.
             fs::remove_all(models());
             // By default the signal ends the process when a write passes the limit. Ignored, the
             // write fails with EFBIG instead, whose text is "File too large".
             static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
             rlimit limit{};
             ::getrlimit(RLIMIT_FSIZE, &limit);
             // Lowers the soft limit to 4096 bytes and keeps the hard one, since an unprivileged
             // process could not raise a lowered hard limit again.
             const rlimit full{4096, limit.rlim_max};
             ::setrlimit(RLIMIT_FSIZE, &full);
             return [limit] {
                 ::setrlimit(RLIMIT_FSIZE, &limit);
                 static_cast<void>(std::signal(SIGXFSZ, SIG_DFL));
             };
         },
         "File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::function<void()>> undo = c.spoil();
        if (!undo) {
            std::printf("%s: skipped - chattr +i failed\n", c.what);
            continue;
        }
        LogCapture log;
        ShowcaseAssetStore store(catalog, rows);
        // The result is kept and the damage undone before anything is checked, so the checks and
        // their output do not run under the file size limit or the locked folder.
        const ShowcaseAssetResult answered = ensure(store, "macbook_pro");
        (*undo)();
        EXPECT_EQ(answered.kind, Kind::ready);
        // The path of the shipped file itself: a result need not lie in the data folder.
        EXPECT_EQ(answered.file, shipped);
        EXPECT_EQ(answered.bytes, shippedBytes);
        EXPECT_TRUE(log.contains("no copy of the shipped macbook_pro is kept (")) << linesOf(log);
        EXPECT_TRUE(log.contains(c.why)) << linesOf(log);
    }
    // Failing to keep a copy must not turn a shipped asset into a download.
    EXPECT_EQ(rows.calls, 0);
}

TEST_F(ShowcaseAssetStoreTest, DownloadsThatNoLongerMatchTheirDigestAreFetchedAgainOrLeftOut) {
    // Hides the fixture's folder of the same name within this test; serve() still writes to the
    // folder.
    const std::string served(3000, 'g');
    serve("el_phone", "phone.glb", served);
    ShowcaseAssetStore store(catalog, rows);
    const ShowcaseAssetResult first = ensure(store, "phone");
    ASSERT_EQ(first.kind, Kind::ready);
    // Starts at the first download. Each damage must cost exactly one more request, so the four
    // entries take the count from 2 to 5.
    int gets = 1;
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        damage.spoil(first.file);
        LogCapture log;
        EXPECT_EQ(ensure(store, "phone"), first);
        EXPECT_EQ(server->gets("phone.glb"), ++gets);
        EXPECT_TRUE(readText(first.file) == served);
        EXPECT_TRUE(log.contains(first.file.filename().string() + " did not match its digest; fetching it again"));
    }
    // Offline, a remembered file that no longer matches is not answered, and goes.
    rows.offline = true;
    // Entry 1 changes content and keeps the size, so comparing the size with the index is not
    // enough to reject it.
    kDamages[1].spoil(first.file);
    EXPECT_EQ(ensure(store, "phone").kind, Kind::unreachable);
    EXPECT_FALSE(fs::exists(first.file));
}

TEST_F(ShowcaseAssetStoreTest, BudgetSweepRemovesOnlyUnindexedFilesOldestFirst) {
    serve("el_phone", "phone.glb", std::string(1000, 'f'));
    ShowcaseAssetStore store(catalog, rows);
    ASSERT_EQ(ensure(store, "phone").kind, Kind::ready);

    // 70 MiB of files the index names: nothing goes. Sparse files keep the test cheap.
    const auto sized = [](const fs::path& file, std::int64_t bytes, fs::file_time_type when) {
        std::ofstream{file};
        fs::resize_file(file, static_cast<std::uintmax_t>(bytes));
        // Set last, because creating and resizing the file both update its time.
        fs::last_write_time(file, when);
    };
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
    const std::int64_t mib = 1 << 20;
    sized(models() / "tablet-aaaaaaaaaaaa.glb", 40 * mib, old);
    sized(normal / "showcase" / "ibl" / "sky-bbbbbbbbbbbb.ktx", 30 * mib, old);
    // Extends the index the store wrote, so phone keeps its entry and does not become a stray
    // itself.
    nlohmann::json names = index();
    names["tablet"] = {{"name", "tablet-aaaaaaaaaaaa.glb"}, {"bytes", 40 * mib}};
    names["sky"] = {{"name", "sky-bbbbbbbbbbbb.ktx"}, {"bytes", 30 * mib}};
    writeText(normal / "showcase" / "index.json", names.dump());
    // The index was edited behind the running store, which has to read it again: by an older one,
    // tablet and sky would count as strays.
    ASSERT_EQ(ensure(store, "phone").kind, Kind::ready);
    EXPECT_TRUE(fs::exists(models() / "tablet-aaaaaaaaaaaa.glb"));
    EXPECT_TRUE(fs::exists(normal / "showcase" / "ibl" / "sky-bbbbbbbbbbbb.ktx"));

    // Over budget by a 10 MiB stray and a newer 1 MiB one: the oldest stray goes, and the sweep
    // stops there; a download in progress is not a candidate.
    fs::resize_file(normal / "showcase" / "ibl" / "sky-bbbbbbbbbbbb.ktx", 20 * mib);
    // Keeps the recorded size in step with the shrunken file.
    names["sky"]["bytes"] = 20 * mib;
    writeText(normal / "showcase" / "index.json", names.dump());
    // Leaving out the .part file, the folders now hold 40 + 20 + 10 + 1 = 71 MiB and the small
    // phone file; without this stray they hold 61.
    sized(models() / "stray-cccccccccccc.glb", 10 * mib, old - std::chrono::hours(1));
    sized(models() / "newer-dddddddddddd.glb", mib, old + std::chrono::hours(1));
    // At 50 hours this is the oldest file, against 49 for the stray and 47 for the newer one, so
    // an age-ordered sweep that counted it as a candidate would take it first.
    sized(models() / "partial.glb.part", 10 * mib, old - std::chrono::hours(2));
    ASSERT_EQ(ensure(store, "phone").kind, Kind::ready);
    EXPECT_FALSE(fs::exists(models() / "stray-cccccccccccc.glb"));
    EXPECT_TRUE(fs::exists(models() / "newer-dddddddddddd.glb"));
    EXPECT_TRUE(fs::exists(models() / "partial.glb.part"));
    EXPECT_TRUE(fs::exists(models() / "tablet-aaaaaaaaaaaa.glb"));
}

// What may stand where the index was kept: none of it holds the store or is read past the cap. It
// is set aside beside itself (a pipe, too, is moved out of the way, never opened), and the store
// starts a fresh index.
TEST_F(ShowcaseAssetStoreTest, AnIndexThatIsNoIndexIsSetAsideAndAFreshOneIsStarted) {
    const fs::path file = normal / "showcase" / "index.json";
    const struct {
        const char* what;
        std::function<void()> make;
        // What the file set aside must still contain, compared when not empty.
        std::string leftAside;
    } cases[] = {
        {"a pipe that nobody writes", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, ""},
        {"a file past the cap",
         [&] {
             writeText(file, "{}");
             // One byte past the cap, added as zeros behind valid JSON, so the file's size is what
             // rules it out.
             fs::resize_file(file, static_cast<std::uintmax_t>(kMaxShowcaseAssetIndexBytes) + 1);
         },
         ""},
        {"no JSON", [&] { writeText(file, R"({"phone":)"); }, R"({"phone":)"},
        {"no object", [&] { writeText(file, "[1]"); }, "[1]"},
        {"nesting past the cap", [&] { writeText(file, std::string(40, '[') + std::string(40, ']')); },
         std::string(40, '[') + std::string(40, ']')},
    };
    serve("el_phone", "phone.glb", std::string(1000, 'h'));
    const std::string phone = "phone-" + digestOf(std::string(1000, 'h')).substr(0, 12) + ".glb";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(file.parent_path());
        // The pipe case has to come first: mkfifo fails on a taken name, and each round leaves a
        // fresh index.json behind.
        c.make();
        // Lets a reader stuck on the pipe go, so that a failure does not hang the suite.
        std::promise<void> done;
        std::thread rescue([&file, answered = done.get_future()] {
            if (answered.wait_for(20s) == std::future_status::ready) return;
            // A writer that opens and closes the pipe gives a blocked reader its end of file. With
            // O_NONBLOCK the open fails at once if nobody is reading, so this thread cannot get
            // stuck in turn.
            const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        });
        LogCapture log;
        ShowcaseAssetStore store(catalog, rows);
        const ShowcaseAssetResult result = ensure(store, "phone");
        // Wakes the rescue thread at once instead of after 20 seconds. The join must follow before
        // the thread object goes, since destroying a joinable thread ends the program.
        done.set_value();
        rescue.join();
        EXPECT_EQ(result.kind, Kind::ready);
        EXPECT_EQ(index(), nlohmann::json::parse(R"({"phone":{"name":")" + phone + R"(","bytes":1000}})"));
        std::vector<fs::path> aside;
        for (const auto& item : fs::directory_iterator(file.parent_path()))
            if (item.path().filename().string().starts_with("index.json.damaged-")) aside.push_back(item.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(log.contains("set aside as " + aside[0].string() + ", starting without it"));
        if (!c.leftAside.empty()) {
            EXPECT_EQ(readText(aside[0]), c.leftAside);
        }
        // Removed so that the next round again finds exactly one file set aside.
        fs::remove(aside[0]);
    }
}

TEST(ParseShowcaseRemoteRowsTest, KeepsOnlyWellFormedSceneRows) {
    const std::string digest(64, 'a');
    // One sound row and six that must drop out: an uppercase digit in a digest of the right
    // length, a fractional size, another kind, a missing asset, and two items that are no objects.
    // One bad item must not cost the good one.
    const nlohmann::ordered_json result = nlohmann::ordered_json::parse(R"({"items":[
        {"kind":"scene3d","id":"good","asset":{"url":"https://x/a.glb","sha256":")" +
                                                                        digest + R"(","bytes":12}},
        {"kind":"scene3d","id":"upper","asset":{"url":"u","sha256":")" + std::string(63, 'a') +
                                                                        R"(A","bytes":1}},
        {"kind":"scene3d","id":"fraction","asset":{"url":"u","sha256":")" +
                                                                        digest + R"(","bytes":1.5}},
        {"kind":"image","id":"other","asset":{"url":"u","sha256":")" + digest +
                                                                        R"(","bytes":1}},
        {"kind":"scene3d","id":"noasset"}, "text", 7]})");
    const ShowcaseRemoteRowMap rows = ParseShowcaseRemoteRows::rowsOf(result);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.at("good"), (ShowcaseRemoteAsset{"https://x/a.glb", digest, 12}));
    // An object where the list belongs gives no rows rather than an exception.
    EXPECT_TRUE(ParseShowcaseRemoteRows::rowsOf(nlohmann::ordered_json::parse(R"({"items":{}})")).empty());
}

}  // namespace
}  // namespace vd
