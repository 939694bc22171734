// The backdrop store with an injected stock client: stored photos are reused without a request,
// empty ones fetched again, names never leave the folder, only https is fetched, and a download
// that fails midway leaves nothing under the photo's name.
#include "services/image/appicon_backdrop_store/appicon_backdrop_store.h"

#include "support/settle_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace vd {
namespace {

namespace fs = std::filesystem;

// Runs the store's download against a client that answers from memory and records each request, so
// a test tells a reused photo from a fetched one by counting. Every test starts with its own
// temporary home and a subfolder path that the fixture does not create. downloadInto drives the
// coroutine to its end and returns the stored path or lets the exception through, and contents
// reads the result back for comparison.
class FakeStockClient : public BackdropStockClient {
  public:
    Task<void> trackDownload(BackdropPhoto photo) override {
        tracked.push_back(photo.id);
        co_return;
    }
    // The answer is plain text and no real JPEG. Tests compare it byte for byte, so the store has
    // to write what it receives without decoding it.
    Task<QByteArray> fetchBytes(std::string url) override {
        fetched.push_back(url);
        co_return QByteArray("jpeg bytes");
    }
    std::vector<std::string> tracked;
    std::vector<std::string> fetched;
};

std::string downloadInto(BackdropStockClient& client, BackdropPhoto photo, const fs::path& folder,
                         AtomicWriteOptions write = {}) {
    // The task is settled before this function returns, so client and folder need to live only as
    // long as the call.
    Task<std::string> downloading = AppIconBackdropStore::download(client, std::move(photo), folder, std::move(write));
    return test::settle(downloading);
}

std::string contents(const fs::path& file) {
    // Binary mode keeps line endings as they are. A file that cannot be opened reads as an empty
    // string, just like an empty file.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class BackdropStore : public ::testing::Test {
  protected:
    QTemporaryDir home;
    // Built from home, so home must stay declared before it. Members are destroyed in reverse
    // order, and home removes the directory tree when it goes.
    fs::path folder = fs::path(home.path().toStdString()) / "appicon_backdrops";
    FakeStockClient client;
};

TEST_F(BackdropStore, AStoredPhotoIsReusedAndAnEmptyOneFetchedAgain) {
    const BackdropPhoto photo{"pexels", "123", "https://images.example/123.jpg"};
    const std::string path = downloadInto(client, photo, folder);
    EXPECT_EQ(fs::path(path), folder / "pexels-123.jpg");
    EXPECT_EQ(contents(path), "jpeg bytes");
    EXPECT_EQ(client.tracked, std::vector<std::string>{"123"});

    EXPECT_EQ(downloadInto(client, photo, folder), path);
    EXPECT_EQ(client.fetched.size(), 1u) << "a stored photo needs no request";

    // Truncating leaves the name in place with zero bytes, so the existence of a file is not
    // enough for reuse.
    std::ofstream(path, std::ios::trunc).close();
    EXPECT_EQ(downloadInto(client, photo, folder), path);
    EXPECT_EQ(client.fetched.size(), 2u) << "an empty file is fetched again";
    EXPECT_EQ(contents(path), "jpeg bytes");
}

TEST_F(BackdropStore, NamesFromTheListingNeverLeaveTheFolder) {
    // Each dot, slash or backslash becomes one underscore, so "../x" turns into "___x". An empty
    // part becomes a single underscore, so the last case gives "_", a dash and "__".
    const struct {
        const char* provider;
        const char* id;
        const char* name;
    } cases[] = {
        {"pexels", "../x", "pexels-___x.jpg"},
        {"../../etc", "passwd", "______etc-passwd.jpg"},
        {"unsplash", "a/b\\c", "unsplash-a_b_c.jpg"},
        {"pixabay", "", "pixabay-_.jpg"},
        {"", "..", "_-__.jpg"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(AppIconBackdropStore::fileNameFor(each.provider, each.id), each.name) << each.id;
        const std::string path = downloadInto(client, {each.provider, each.id, "https://images.example/p.jpg"}, folder);
        EXPECT_EQ(fs::path(path).parent_path(), folder) << each.id;
        EXPECT_TRUE(fs::exists(path));
    }
    // Six characters for "pexels", one dash, 64 kept from the 100-character id and four for ".jpg"
    // make 75.
    EXPECT_EQ(AppIconBackdropStore::fileNameFor("pexels", std::string(100, 'a')).size(), 6u + 1 + 64 + 4);
    EXPECT_FALSE(fs::exists(folder.parent_path() / "x"));
}

TEST_F(BackdropStore, OnlyHttpsIsFetchedAndTheUnavailableClientStillFindsStoredPhotos) {
    for (const char* url :
         {"http://images.example/p.jpg", "file:///etc/passwd", "ftp://x/y.jpg", "https://", "nonsense"})
        EXPECT_THROW(downloadInto(client, {"pexels", "1", url}, folder), std::invalid_argument) << url;
    EXPECT_TRUE(client.fetched.empty());

    UnavailableBackdropStockClient unavailable;
    try {
        downloadInto(unavailable, {"pexels", "2", "https://images.example/2.jpg"}, folder);
        ADD_FAILURE() << "a photo that is not stored cannot be had without the stock library";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), UnavailableBackdropStockClient::kMessage);
    }
    EXPECT_FALSE(fs::exists(folder / "pexels-2.jpg"));
    // An output stream does not create directories, so this write relies on the download attempt
    // above having made the folder, even though it failed.
    std::ofstream(folder / "pexels-3.jpg") << "stored earlier";
    EXPECT_EQ(downloadInto(unavailable, {"pexels", "3", "https://images.example/3.jpg"}, folder),
              (folder / "pexels-3.jpg").string());
}

TEST_F(BackdropStore, AHalfWrittenDownloadLeavesNoFileUnderItsName) {
    AtomicWriteOptions interrupted;
    // The exception starts inside the write hook, so the check below also shows that a write error
    // reaches the caller of download.
    interrupted.beforeReplace = [](const fs::path&) { throw std::runtime_error("disk pulled"); };
    EXPECT_THROW(downloadInto(client, {"pexels", "9", "https://images.example/9.jpg"}, folder, interrupted),
                 std::runtime_error);
    EXPECT_FALSE(fs::exists(folder / "pexels-9.jpg"));
    size_t leftovers = 0;
    // Iterating a missing directory would throw, so the folder itself must survive the failed
    // write while holding no entries.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++leftovers;
    EXPECT_EQ(leftovers, 0u) << "nor a temporary file beside it";
    // The next try stores the photo whole.
    EXPECT_EQ(contents(downloadInto(client, {"pexels", "9", "https://images.example/9.jpg"}, folder)), "jpeg bytes");
}

}  // namespace
}  // namespace vd
