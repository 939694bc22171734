#include "services/storage/verified_blob_cache.h"
#include "framework/logging/log_capture.h"
#include "services/storage/sha256_digest.h"
#include "storage_test_support.h"
#include "support/python_file_server.h"

#include <QCoro/QCoroTask>
#include <QProcess>
#include <QTcpServer>

#include <random>

namespace vd {
namespace {

namespace fs = std::filesystem;

std::string sha256sum(const fs::path& path) {
    QProcess process;
    process.start("sha256sum", {QString::fromStdString(path.string())});
    process.waitForFinished();
    return process.readAllStandardOutput().left(64).toStdString();
}

size_t countLines(const LogCapture& log, const std::string& text) {
    size_t count = 0;
    for (const std::string& line : log.lines()) count += line.find(text) != std::string::npos;
    return count;
}

class VerifiedBlobCacheTest : public test::AppDataFolders {
  protected:
    void SetUp() override {
        AppDataFolders::SetUp();
        served = root / "served";
        fs::create_directories(served);
        std::mt19937 random(7);
        std::string bytes(150000, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random());
        writeText(served / "phone.glb", bytes);
        size = static_cast<std::int64_t>(bytes.size());
        digest = sha256sum(served / "phone.glb");
        server = std::make_unique<test::PythonFileServer>(served);
    }
    void TearDown() override {
        server.reset();
        AppDataFolders::TearDown();
    }
    std::optional<fs::path> ensure(VerifiedBlobCache& cache, std::int64_t bytes, const std::string& sha,
                                   const std::string& subdir, std::int64_t cap, const std::string& name,
                                   const QUrl& url) {
        return QCoro::waitFor(cache.ensureFile(bytes, sha, subdir, cap, name, url));
    }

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
    EXPECT_EQ(server->gets("phone.glb"), 1);
}

TEST_F(VerifiedBlobCacheTest, WrongDigestTriesTwiceAndLeavesNothing) {
    VerifiedBlobCache cache("showcase");
    LogCapture log;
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
    EXPECT_TRUE(log.contains("VerifiedBlobCache(showcase): refusing phone.glb - 9000000 bytes exceeds the cap"));
    // Names that would leave the cache folder, or are not plain names.
    for (const auto& [subdir, name] : std::vector<std::pair<std::string, std::string>>{
             {"models", "../x"}, {"..", "x"}, {"models", "a/b"}, {"models", "a\\b"}, {"models", ".."}, {"", "x"}}) {
        EXPECT_EQ(ensure(cache, size, digest, subdir, showcaseCap, name, server->url("phone.glb")), std::nullopt)
            << subdir << " " << name;
    }
    EXPECT_FALSE(fs::exists(normal / "showcase" / "x"));
    EXPECT_FALSE(fs::exists(normal / "x"));
    // Plain http to a remote host is never fetched.
    EXPECT_EQ(ensure(cache, size, digest, "models", showcaseCap, "remote.glb", QUrl("http://example.com/phone.glb")),
              std::nullopt);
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
    EXPECT_EQ(countLines(log, "phone.glb exceeded the size cap mid-stream - aborting"), 2u);
    EXPECT_TRUE(fs::is_empty(normal / "elements" / "assets"));
}

TEST_F(VerifiedBlobCacheTest, ConcurrentRequestsShareOneDownload) {
    VerifiedBlobCache cache("showcase");
    auto first = cache.ensureFile(size, digest, "ibl", showcaseCap, "phone.glb", server->url("phone.glb"));
    auto second = cache.ensureFile(size, digest, "ibl", showcaseCap, "phone.glb", server->url("phone.glb"));
    const auto a = QCoro::waitFor(std::move(first));
    const auto b = QCoro::waitFor(std::move(second));
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(server->gets("phone.glb"), 1);
}

TEST_F(VerifiedBlobCacheTest, SilentServerTimesOutOnBothAttempts) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    VerifiedBlobCache cache("showcase", {}, std::chrono::milliseconds(150));
    LogCapture log;
    const QUrl url(QString("http://127.0.0.1:%1/phone.glb").arg(silent.serverPort()));
    EXPECT_EQ(ensure(cache, size, digest, "models", showcaseCap, "phone.glb", url), std::nullopt);
    EXPECT_EQ(countLines(log, "failed: no response in time"), 2u);
    EXPECT_TRUE(fs::is_empty(normal / "showcase" / "models"));
}

TEST(DigestCollectorTest, AnswersOnlyADeliveredDigest) {
    DigestCollector collector;
    try {
        (void)collector.digestHex();
        FAIL();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "SHA256 digest not finalized - did you call sink.close()?");
    }
    Sha256Digest digest;
    digest.update("abc");
    collector.add(digest.finishHex());
    EXPECT_EQ(collector.digestHex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace vd
