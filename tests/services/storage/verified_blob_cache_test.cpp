/*
 * Drives VerifiedBlobCache against a local Python file server and real folders under the temporary
 * application data directory. The fixture serves one file of random bytes and takes its digest
 * from the sha256sum program. Tests call ensure, which blocks until the download coroutine ends,
 * then compare the returned path, the folder contents, the server's GET count and the captured
 * log. A failing download is attempted twice, so many checks expect two log lines or two GETs. The
 * last test calls sha256OfFile directly and needs no server.
 */
#include "services/storage/verified_blob_cache.h"
#include "framework/logging/log_capture.h"
#include "services/storage/sha256_digest.h"
#include "storage_test_support.h"
#include "support/python_file_server.h"

#include <QCoro/QCoroTask>
#include <QProcess>
#include <QTcpServer>

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>
#include <random>

namespace vd {
namespace {

namespace fs = std::filesystem;

// Asks the external program, so the expected digest does not depend on the hashing code under
// test. Its output starts with 64 hex digits followed by the file name, hence the cut. If the
// program cannot run, the result is empty.
std::string sha256sum(const fs::path& path) {
    QProcess process;
    process.start("sha256sum", {QString::fromStdString(path.string())});
    process.waitForFinished();
    return process.readAllStandardOutput().left(64).toStdString();
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void putText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Counts matching lines, not occurrences: a line holding the text twice adds one.
size_t countLines(const LogCapture& log, const std::string& text) {
    size_t count = 0;
    for (const std::string& line : log.lines()) count += line.find(text) != std::string::npos;
    return count;
}

class VerifiedBlobCacheTest : public test::AppDataFolders {
  protected:
    void SetUp() override {
        // The base must run first, because it sets root, which the served folder is built from.
        AppDataFolders::SetUp();
        served = root / "served";
        fs::create_directories(served);
        // A fixed seed gives the same 150000 bytes on every run, so size and digest stay constant
        // between tests.
        std::mt19937 random(7);
        std::string bytes(150000, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random());
        writeText(served / "phone.glb", bytes);
        size = static_cast<std::int64_t>(bytes.size());
        digest = sha256sum(served / "phone.glb");
        server = std::make_unique<test::PythonFileServer>(served);
    }
    void TearDown() override {
        // The server goes first, while the folder it serves still exists.
        server.reset();
        AppDataFolders::TearDown();
    }
    // Runs the event loop until the coroutine finishes, which lets a test treat the download as a
    // plain call. It cannot be used to overlap two requests.
    std::optional<fs::path> ensure(VerifiedBlobCache& cache, std::int64_t bytes, const std::string& sha,
                                   const std::string& subdir, std::int64_t cap, const std::string& name,
                                   const QUrl& url) {
        return QCoro::waitFor(cache.ensureFile(bytes, sha, subdir, cap, name, url));
    }

    // 8 MiB, well above the 150000 bytes served, so the cap matters only where a test passes a
    // larger size.
    static constexpr std::int64_t showcaseCap = 8388608;
    fs::path served;
    std::int64_t size = 0;
    std::string digest;
    std::unique_ptr<test::PythonFileServer> server;
};

TEST_F(VerifiedBlobCacheTest, VerifiedDownloadIsKeptAndAnsweredFromDiskAfterwards) {
    VerifiedBlobCache cache("showcase");
    const auto file = ensure(cache, size, digest, "models", showcaseCap, "phone.glb", server->url("phone.glb"));
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, normal / "showcase" / "models" / "phone.glb");
    EXPECT_EQ(sha256sum(*file), digest);
    EXPECT_FALSE(fs::exists(normal / "showcase" / "models" / "phone.glb.part"));
    EXPECT_EQ(ensure(cache, size, digest, "models", showcaseCap, "phone.glb", server->url("phone.glb")), file);
    // Two calls but one GET: the second answer came from the kept file.
    EXPECT_EQ(server->gets("phone.glb"), 1);
}

TEST_F(VerifiedBlobCacheTest, WrongDigestTriesTwiceAndLeavesNothing) {
    VerifiedBlobCache cache("showcase");
    LogCapture log;
    // It has the length of a real digest, so the mismatch shows up only after the body has been
    // downloaded and hashed.
    const std::string wrong(64, '0');
    EXPECT_EQ(ensure(cache, size, wrong, "models", showcaseCap, "phone.glb", server->url("phone.glb")), std::nullopt);
    EXPECT_EQ(server->gets("phone.glb"), 2);
    EXPECT_EQ(countLines(log, "VerifiedBlobCache(showcase): " + server->url("phone.glb").toString().toStdString() +
                                  " sha mismatch (expected " + wrong + ", got " + digest + ")"),
              2u);
    EXPECT_TRUE(fs::is_empty(normal / "showcase" / "models"));

    // Upper-case hex is never the same text.
    std::string upper = digest;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(ensure(cache, size, upper, "models", showcaseCap, "phone.glb", server->url("phone.glb")), std::nullopt);
}

TEST_F(VerifiedBlobCacheTest, RefusesWithoutAnyRequest) {
    VerifiedBlobCache cache("showcase");
    LogCapture log;
    // Expected size over the cap.
    EXPECT_EQ(ensure(cache, 9000000, digest, "models", showcaseCap, "phone.glb", server->url("phone.glb")),
              std::nullopt);
    // 9000000 is over the 8388608 cap, so the declared size alone is enough to refuse.
    EXPECT_TRUE(log.contains("VerifiedBlobCache(showcase): refusing phone.glb - 9000000 bytes exceeds the cap"));
    // Names that would leave the cache folder, or are not plain names.
    for (const auto& [subdir, name] : std::vector<std::pair<std::string, std::string>>{
             {"models", "../x"}, {"..", "x"}, {"models", "a/b"}, {"models", "a\\b"}, {"models", ".."}, {"", "x"}}) {
        // Each pair is refused before any file is made. The backslash counts as a separator here
        // although POSIX allows it in a name, and an empty subdirectory is refused as well.
        EXPECT_EQ(ensure(cache, size, digest, subdir, showcaseCap, name, server->url("phone.glb")), std::nullopt)
            << subdir << " " << name;
    }
    // These are the places the bad pairs would have reached: "models" with "../x" resolves to
    // showcase/x, and ".." with "x" resolves to x beside the showcase folder.
    EXPECT_FALSE(fs::exists(normal / "showcase" / "x"));
    EXPECT_FALSE(fs::exists(normal / "x"));
    // Plain http to a remote host is never fetched.
    EXPECT_EQ(ensure(cache, size, digest, "models", showcaseCap, "remote.glb", QUrl("http://example.com/phone.glb")),
              std::nullopt);
    // The endpoint is refused inside the download attempt, so it is logged once per attempt,
    // whereas the size and name checks come before any attempt.
    EXPECT_EQ(countLines(log, "download of http://example.com/phone.glb failed: refused endpoint"), 2u);
    EXPECT_EQ(server->gets("phone.glb"), 0);
}

TEST_F(VerifiedBlobCacheTest, FailedResponsesAndOversizedBodiesLeaveNoFile) {
    VerifiedBlobCache cache("elements");
    LogCapture log;
    EXPECT_EQ(ensure(cache, 10, digest, "assets", 67108864, "missing.bin", server->url("missing.bin")), std::nullopt);
    EXPECT_EQ(countLines(log, "missing.bin → HTTP 404"), 2u);
    // The owner's size is wrong and the body passes the cap part-way.
    EXPECT_EQ(ensure(cache, 1000, digest, "assets", 100000, "phone.glb", server->url("phone.glb")), std::nullopt);
    // The declared 1000 bytes pass the check against the 100000 cap, so the download starts. The
    // body is really 150000 bytes, and the running count stops it.
    EXPECT_EQ(countLines(log, "phone.glb exceeded the size cap mid-stream - aborting"), 2u);
    EXPECT_TRUE(fs::is_empty(normal / "elements" / "assets"));
}

TEST_F(VerifiedBlobCacheTest, ConcurrentRequestsShareOneDownload) {
    VerifiedBlobCache cache("showcase");
    auto first = cache.ensureFile(size, digest, "ibl", showcaseCap, "phone.glb", server->url("phone.glb"));
    // Both tasks are started before either is awaited, so the second call arrives while the first
    // download is still in flight and has to join it.
    auto second = cache.ensureFile(size, digest, "ibl", showcaseCap, "phone.glb", server->url("phone.glb"));
    const auto a = QCoro::waitFor(std::move(first));
    const auto b = QCoro::waitFor(std::move(second));
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(server->gets("phone.glb"), 1);
}

TEST_F(VerifiedBlobCacheTest, SilentServerTimesOutOnBothAttempts) {
    QTcpServer silent;
    // The system completes connections to a listening socket, but nothing here ever replies, so
    // the client connects and then waits. Port 0 picks a free port.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    // The short limit keeps the test quick: two attempts of 150 ms take roughly 0.3 s.
    VerifiedBlobCache cache("showcase", {}, std::chrono::milliseconds(150));
    LogCapture log;
    const QUrl url(QString("http://127.0.0.1:%1/phone.glb").arg(silent.serverPort()));
    EXPECT_EQ(ensure(cache, size, digest, "models", showcaseCap, "phone.glb", url), std::nullopt);
    EXPECT_EQ(countLines(log, "failed: no response in time"), 2u);
    EXPECT_TRUE(fs::is_empty(normal / "showcase" / "models"));
}

// What may stand under a verified file's name, or its download's, by the next call.
struct KeptSpoil {
    const char* what;
    // Receives the final path of the kept file, not the path of its partial download.
    std::function<void(const fs::path& file)> spoil;
};

const KeptSpoil kKeptSpoils[] = {
    {"other bytes of its size",
     [](const fs::path& file) {
         std::string bytes = fileText(file);
         // Inverting every byte changes the content but keeps the length, so a size comparison
         // alone would accept the file.
         for (char& byte : bytes) byte = static_cast<char>(~byte);
         putText(file, bytes);
     }},
    {"a pipe that nobody writes",
     [](const fs::path& file) {
         // The name must be free, since mkfifo fails on an existing entry. Opening a pipe for
         // reading normally blocks until a writer appears, so a cache that simply opened it would
         // hang.
         fs::remove(file);
         ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
     }},
    {"a pipe where its download goes",
     [](const fs::path& file) {
         // Removing the kept file forces a download, which then meets a pipe under its own
         // temporary name. Opening that for writing would normally wait for a reader.
         fs::remove(file);
         ASSERT_EQ(::mkfifo((file.string() + ".part").c_str(), 0600), 0);
     }},
};

TEST_F(VerifiedBlobCacheTest, AKeptFileThatNoLongerHoldsItsDigestIsFetchedAgain) {
    VerifiedBlobCache cache("showcase");
    const QUrl url = server->url("phone.glb");
    const auto file = ensure(cache, size, digest, "models", showcaseCap, "phone.glb", url);
    ASSERT_TRUE(file);
    int gets = server->gets("phone.glb");
    for (const KeptSpoil& spoil : kKeptSpoils) {
        SCOPED_TRACE(spoil.what);
        spoil.spoil(*file);
        LogCapture log;
        EXPECT_EQ(ensure(cache, size, digest, "models", showcaseCap, "phone.glb", url), file);
        EXPECT_EQ(sha256sum(*file), digest);
        // Exactly one more GET per spoil. The successful fetch also restores the file, so the next
        // spoil starts from a sound one.
        EXPECT_EQ(server->gets("phone.glb"), ++gets);
        // symlink_status looks at the entry itself without following links, so anything left under
        // that name is noticed.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file->string() + ".part")));
    }
}

TEST_F(VerifiedBlobCacheTest, AFileIsHashedOncePerIdentity) {
    VerifiedBlobCache cache("showcase");
    const QUrl url = server->url("phone.glb");
    const auto file = ensure(cache, size, digest, "models", showcaseCap, "phone.glb", url);
    ASSERT_TRUE(file);
    // Written again in place with its time set back: the same identity, so it is not read.
    struct stat before {};
    ASSERT_EQ(::stat(file->c_str(), &before), 0);
    const std::string sound = readText(*file);
    std::string other = sound;
    other[0] = static_cast<char>(~other[0]);
    {
        // Opening for both reading and writing does not truncate, so the same file keeps its inode
        // and size. The inner scope closes the stream before the times are set; a later flush
        // would move the modification time again.
        std::fstream rewrite(*file, std::ios::binary | std::ios::in | std::ios::out);
        rewrite.write(other.data(), static_cast<std::streamsize>(other.size()));
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file->c_str(), times, 0), 0);
    EXPECT_EQ(ensure(cache, size, digest, "models", showcaseCap, "phone.glb", url), file);
    // Still one GET although the first byte is now wrong: size and modification time are as
    // before, so the earlier verification is reused.
    EXPECT_EQ(server->gets("phone.glb"), 1);
    // A new modification time is a new identity: hashed again, it no longer matches.
    fs::last_write_time(*file, fs::last_write_time(*file) + std::chrono::seconds(1));
    LogCapture log;
    EXPECT_EQ(ensure(cache, size, digest, "models", showcaseCap, "phone.glb", url), file);
    EXPECT_EQ(server->gets("phone.glb"), 2);
    EXPECT_TRUE(log.contains("VerifiedBlobCache(showcase): phone.glb did not hold its digest (its digest is "));
    // The second download put back the served bytes in place of the altered ones.
    EXPECT_EQ(readText(*file), sound);
}

TEST(Sha256OfFileTest, ReadsOnlyARegularFileWithinItsCap) {
    QTemporaryDir folder;
    const fs::path root = folder.path().toStdString();
    putText(root / "abc", "abc");
    // The cap is inclusive: three bytes pass a cap of 3, while the same file is refused below with
    // a cap of 2.
    EXPECT_EQ(sha256OfFile(root / "abc", 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);
    const struct {
        fs::path path;
        std::int64_t cap;
        std::string refusal;
    } refused[] = {{root / "abc", 2, "too large: "}, {root / "pipe", 3, "not a regular file: "},
                   {root / "none", 3, "no file at "}};
    for (const auto& file : refused) {
        try {
            (void)sha256OfFile(file.path, file.cap);
            ADD_FAILURE() << file.path;
        } catch (const std::runtime_error& error) {
            // rfind with position 0 is a prefix test, so the message must begin with the refusal
            // and the path but may carry more after them.
            EXPECT_EQ(std::string(error.what()).rfind(file.refusal + file.path.string(), 0), 0u) << error.what();
        }
    }
}

}  // namespace
}  // namespace vd
