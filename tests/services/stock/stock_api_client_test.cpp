/*
 * Runs the stock photo client against a local HTTP server and checks both the requests it sends
 * and what it makes of the replies. The fixture points the shared backend address at that server
 * for the length of a test. A reply has to be queued before the call that consumes it, and
 * outcomeOf then drives the coroutine to its end and returns either the value or the error text.
 * The last test needs no server and covers how photo ids become file names.
 */
#include "services/stock/stock_api_client.h"

#include "local_http_server.h"
#include "services/backend/backend_config.h"
#include "services/stock/safe_file_id.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// Exceptions are caught inside the task: one escaping QCoro::waitFor would never end its loop.
template <typename T>
std::pair<std::optional<T>, std::string> outcomeOf(std::function<Task<T>()> start) {
    // The callable is passed as a parameter and not captured, because a coroutine copies its
    // parameters into its own frame, while captures live in the lambda object, which is gone after
    // this statement.
    auto task = [](std::function<Task<T>()> begin) -> Task<std::pair<std::optional<T>, std::string>> {
        try {
            // The call is made inside the try, so an exception thrown while the task is being
            // created is caught like one thrown while it runs.
            Task<T> running = begin();
            co_return std::pair<std::optional<T>, std::string>{co_await running, {}};
        } catch (const std::exception& error) {
            // A failure is told by the missing value together with the text; a success carries an
            // empty text.
            co_return std::pair<std::optional<T>, std::string>{std::nullopt, error.what()};
        }
    }(std::move(start));
    return QCoro::waitFor(task);
}

class StockClientTest : public ::testing::Test {
  protected:
    // The address is shared by the whole process, so TearDown clears it again. The "/api" added
    // here is why the request paths below begin with it.
    void SetUp() override { BackendConfig::apiBaseUrl = server.baseUrl().toStdString() + "/api"; }
    void TearDown() override { BackendConfig::apiBaseUrl.clear(); }

    // Wraps the JSON in the "result" envelope that the client unwraps, so a test writes only the
    // function's own answer.
    void answer(const std::string& result) {
        server.enqueue({200, QByteArray::fromStdString(R"({"result":)" + result + "}")});
    }

    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    test::LocalHttpServer server;
    StockApiClient client{[] { return std::optional<std::string>("r:secret"); }};
};

TEST_F(StockClientTest, SearchPostsItsArgumentsInOrderAndReadsThePhotos) {
    answer(R"({"photos":[
        {"id":7,"thumbUrl":"/x","insertUrl":"https://img.example/7.jpg","width":640.9,"height":480,
         "authorName":"<b>Ann</b>","authorUrl":"https://ann.example"},
        {"thumbUrl":"/no-id"},
        {"id":null},
        {"id":"../../etc/passwd"},
        {"id":".hidden"},
        "not a map",
        {"id":"abc"}]})");
    const auto [result, error] = outcomeOf<StockSearchResult>([&] { return client.search(StockProvider::pexels, "cat"); });
    ASSERT_TRUE(result) << error;
    ASSERT_EQ(server.requests().size(), 1u);
    const auto& request = server.requests()[0];
    EXPECT_EQ(request.path, "/api/functions/stockSearch");
    EXPECT_EQ(request.body, R"({"provider":"pexels","query":"cat","page":1,"perPage":30})");
    EXPECT_EQ(request.header("X-Parse-Session-Token"), "r:secret");
    // Of the seven entries only two have a usable id. The others (missing, null, with a path in
    // it, starting with a dot, or not an object at all) are dropped one by one and do not fail the
    // search.
    ASSERT_EQ(result->photos.size(), 2u);
    const StockPhoto& first = result->photos[0];
    // A numeric id is turned into text.
    EXPECT_EQ(first.id, "7");
    // A relative address is resolved against the server's root, without the "/api" part.
    EXPECT_EQ(first.thumbUrl, server.baseUrl().toStdString() + "/x");
    EXPECT_EQ(first.insertUrl, "https://img.example/7.jpg");
    // A fractional width is cut, not rounded: 640.9 gives 640.
    EXPECT_EQ(first.width, 640);
    // Markup in a name comes through unchanged, so whoever displays it has to treat it as plain
    // text.
    EXPECT_EQ(first.authorName, "<b>Ann</b>");
    EXPECT_EQ(result->photos[1].id, "abc");
    EXPECT_EQ(result->page, 1);
    EXPECT_TRUE(result->hasMore) << "photos came back and the reply says nothing of more";
}

TEST_F(StockClientTest, PagesAndFurtherPagesFollowTheReplyOrTheRequest) {
    // Each search below asks for page 3. A missing or non-numeric page falls back to that 3, and
    // 4.7 is cut to 4. Without a "hasMore" the answer depends on whether photos came back, but an
    // explicit false wins over a photo in the list. A "photos" value that is no list reads as
    // empty.
    const struct {
        std::string reply;
        int page;
        bool hasMore;
    } cases[] = {
        {R"({"photos":[]})", 3, false},
        {R"({"photos":[{"id":"a"}]})", 3, true},
        {R"({"photos":[{"id":"a"}],"page":4.7,"hasMore":false})", 4, false},
        {R"({"photos":"nonsense","page":"2"})", 3, false},
    };
    for (const auto& c : cases) {
        answer(c.reply);
        const auto [result, error] =
            outcomeOf<StockSearchResult>([&] { return client.search(StockProvider::unsplash, "sea", 3); });
        ASSERT_TRUE(result) << error;
        EXPECT_EQ(result->page, c.page) << c.reply;
        EXPECT_EQ(result->hasMore, c.hasMore) << c.reply;
    }
    // A wrong type in a descriptive field fails the whole search and names the field, unlike a bad
    // id, which only drops its entry.
    answer(R"({"photos":[{"id":"a","authorName":12}]})");
    const auto [failed, error] = outcomeOf<StockSearchResult>([&] { return client.search(StockProvider::pexels, "x"); });
    EXPECT_FALSE(failed);
    EXPECT_NE(error.find("authorName"), std::string::npos);
}

TEST_F(StockClientTest, FetchBytesReportsEachOutcomeInItsOwnWords) {
    const std::string url = server.baseUrl().toStdString() + "/photo.jpg";
    // The empty error marks the one success. An empty body is a failure despite its status 200,
    // and the last body is a single byte past the limit, so it also pins where the limit lies.
    const struct {
        test::CannedResponse response;
        std::string error;
    } cases[] = {
        {{200, "jpeg bytes", "image/jpeg"}, ""},
        {{200, "", "image/jpeg"}, "StockDownloadException: Downloaded image was empty"},
        {{404, "gone", "text/plain"}, "StockDownloadException: Download failed (404)"},
        {{200, QByteArray(StockApiClient::kMaxDownloadBytes + 1, 'x'), "image/jpeg"},
         "StockDownloadException: Download failed (too large)"},
    };
    for (const auto& c : cases) {
        server.enqueue(c.response);
        const auto [bytes, error] = outcomeOf<QByteArray>([&] { return client.fetchBytes(url); });
        EXPECT_EQ(error, c.error);
        if (c.error.empty()) {
            EXPECT_EQ(bytes, "jpeg bytes");
        }
    }
    // The local server's plain HTTP address works above, while the same scheme on another host
    // ends as a network error.
    const auto [refused, error] = outcomeOf<QByteArray>([&] { return client.fetchBytes("http://example.com/a.jpg"); });
    EXPECT_FALSE(refused);
    EXPECT_TRUE(error.starts_with("StockDownloadException: Network error: ")) << error;
}

TEST_F(StockClientTest, OnlyUnsplashDownloadsWithAnAddressAreReported) {
    // Each photo misses one condition: the first has an address but the wrong provider, the second
    // the right provider but an empty address.
    StockPhoto pexels;
    pexels.id = "1";
    pexels.downloadLocation = "https://api.example/d";
    StockPhoto bare;
    bare.provider = StockProvider::unsplash;
    bare.id = "2";
    bare.downloadLocation = "";
    for (const StockPhoto& photo : {pexels, bare})
        QCoro::waitFor([](StockApiClient& c, StockPhoto p) -> Task<bool> {
            Task<void> reporting = c.trackDownload(std::move(p));
            co_await reporting;
            co_return true;
        }(client, photo));
    EXPECT_TRUE(server.requests().empty());

    // The backdrop store reports by id: the address comes from the search that found the photo.
    answer(R"({"photos":[{"id":"u1","downloadLocation":"https://api.unsplash.example/dl/u1"}]})");
    // The result is dropped on purpose: the search is made so that the client learns the download
    // address of "u1".
    outcomeOf<StockSearchResult>([&] { return client.search(StockProvider::unsplash, "sky"); });
    // The report is answered with a 500, and the await below has no catch around it, so a failed
    // report must not throw.
    server.enqueue({500, R"({"error":"down"})"});
    QCoro::waitFor([](StockApiClient& c) -> Task<bool> {
        Task<void> reporting = c.trackDownload(BackdropPhoto{"unsplash", "u1", "https://img.example/u1.jpg"});
        co_await reporting;
        co_return true;
    }(client));
    // Request 0 is the search and request 1 the report.
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].path, "/api/functions/stockTrackDownload");
    EXPECT_EQ(server.requests()[1].body,
              R"({"provider":"unsplash","id":"u1","downloadLocation":"https://api.unsplash.example/dl/u1"})");
}

TEST_F(StockClientTest, CuratedBackdropsKeepKnownProvidersInOrder) {
    answer(R"({"photos":[{"id":1,"provider":"pixabay"},{"id":2,"provider":"flickr"},{"id":3},
                         {"id":4,"provider":"unsplash"}]})");
    const auto [photos, error] = outcomeOf<std::vector<StockPhoto>>([&] { return client.showcaseBackdrops(); });
    ASSERT_TRUE(photos) << error;
    // An entry with an unknown provider or with none is dropped, since no provider was asked for
    // that could stand in; ids 1 and 4 keep their order.
    ASSERT_EQ(photos->size(), 2u);
    EXPECT_EQ((*photos)[0].suggestedFileName(), "pixabay-1.jpg");
    EXPECT_EQ((*photos)[1].suggestedFileName(), "unsplash-4.jpg");
    EXPECT_EQ(server.requests()[0].body, "{}");
}

TEST(StockPhoto, NamesFilesOnlyFromSafeIds) {
    // The entry names no provider, so the one passed in is used, and it becomes the file name's
    // prefix.
    const auto photo = StockPhoto::fromJson(Json::parse(R"({"id":42})"), StockProvider::pixabay);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->suggestedFileName(), "pixabay-42.jpg");
    // The last id is built with an explicit length of 3, because a plain literal would end at its
    // NUL byte and test only "a".
    const struct {
        std::string id;
        bool safe;
    } cases[] = {{"42", true}, {"a-b_c", true}, {"a/b", false}, {"a\\b", false}, {"..", false},
                 {"x..y", false}, {".x", false}, {"", false}, {std::string("a\0b", 3), false}};
    for (const auto& c : cases) EXPECT_EQ(isSafeFileId(c.id), c.safe) << c.id;
    EXPECT_TRUE(staysInFolder("/data/templates/", "pexels-1.jpg"));
    EXPECT_FALSE(staysInFolder("/data/templates", "../x.jpg"));
    // A path into a subfolder is refused too: the file has to lie directly in the folder.
    EXPECT_FALSE(staysInFolder("/data/templates", "a/b.jpg"));
}

}  // namespace
}  // namespace vd
