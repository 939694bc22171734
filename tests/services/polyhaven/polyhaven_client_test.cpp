/*
 * Runs the Poly Haven client against a local HTTP server and checks the requests it sends, the
 * values it parses and the exact error texts. The base address is a static setting shared by the
 * whole process, so the fixture points it at the server before each test and clears it afterwards.
 * A test queues its canned answers first and then waits for a listing, a file lookup or a
 * download. Inputs the client must refuse by itself are checked by the server having seen no new
 * request.
 */
#include "services/polyhaven/client/polyhaven_client.h"

#include "local_http_server.h"
#include "polyhaven_test_support.h"
#include "services/polyhaven/client/polyhaven_config.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vd {
namespace {

using test::attempt;

class PolyHavenClientTest : public ::testing::Test {
  protected:
    // The client is built before this runs, so it has to read the address at the time of a call
    // and not in its constructor.
    void SetUp() override { PolyHavenConfig::apiBaseUrl = server.baseUrl().toStdString(); }
    void TearDown() override { PolyHavenConfig::apiBaseUrl.clear(); }

    test::LocalHttpServer server;
    PolyHavenClient client{"3.2.1"};
};

TEST_F(PolyHavenClientTest, ListsHdrisMostDownloadedFirstAndDropsRefusedRows) {
    // Three of the six rows must go: type 7 is unknown, one row has no type, and the id ../escape
    // has characters an id may not have. One bad row does not fail the listing.
    server.enqueue({200, R"({
        "few": {"name": "Few", "type": 0, "download_count": 5},
        "many": {"name": "Many", "type": 0, "download_count": 50},
        "some": {"name": "Some", "type": 0, "download_count": 20},
        "odd_type": {"name": "Odd", "type": 7},
        "no_name": {"type": 0},
        "../escape": {"name": "Escape", "type": 0}
    })"});
    const auto listed = attempt(client.listHdris());
    ASSERT_EQ(listed.error, "");
    std::vector<std::string> ids;
    for (const auto& asset : *listed.value) ids.push_back(asset.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"many", "some", "few"}));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].path, "/assets?t=hdris");
    // The version in the agent string is the one handed to the client's constructor.
    EXPECT_EQ(server.requests()[0].header("User-Agent"), "Tessaryn/3.2.1 (https://tessaryn.app)");
}

TEST_F(PolyHavenClientTest, ListingFailuresCarryTheirMessages) {
    struct Case {
        test::CannedResponse response;
        std::string error;
    };
    const std::vector<Case> cases{
        {{200, "[1,2]"}, "Poly Haven sent something unreadable"},
        {{200, "{not json"}, "Poly Haven sent something unreadable"},
        {{503, "{}"}, "Poly Haven answered 503"},
    };
    for (const auto& c : cases) {
        // One answer is queued for the one request each case makes. An answer left over would be
        // served to the next case and shift the results.
        server.enqueue(c.response);
        EXPECT_EQ(attempt(client.listHdris()).error, c.error) << c.response.body.toStdString();
    }
    // Shortened so that the server's silence turns into a timeout quickly instead of holding up
    // the test.
    client.listTimeout = std::chrono::milliseconds(200);
    server.enqueue({.silent = true});
    EXPECT_EQ(attempt(client.listHdris()).error, "Could not reach Poly Haven (Request timed out)");
    PolyHavenConfig::apiBaseUrl = "http://example.com";
    // A search from the end limited to position 0 can match at the start alone, so this tests for
    // a prefix. The rest of the message is left open.
    EXPECT_EQ(attempt(client.listHdris()).error.rfind("Could not reach Poly Haven (refused endpoint", 0), 0u)
        << "plain http is refused for remote hosts";
}

TEST_F(PolyHavenClientTest, FindsTheHdrFileAtTheNearestResolution) {
    struct Case {
        const char* files;
        PolyHavenResolution asked;
        std::optional<std::string> url;
        PolyHavenResolution got = PolyHavenResolution::r1k;
    };
    // Asked for 2k, the first case takes 4k although 1k comes first in the JSON. Asked for 1k, the
    // second passes over an entry with just an exr file and a 4k entry with an empty address, and
    // lands on 2k. No hdri object, or no object at all, means no file and is not an error.
    const std::vector<Case> cases{
        {R"({"hdri":{"1k":{"hdr":{"url":"https://x/1k.hdr","size":3,"md5":"a"}},
             "4k":{"hdr":{"url":"https://x/4k.hdr"}}}})",
         PolyHavenResolution::r2k, "https://x/4k.hdr", PolyHavenResolution::r4k},
        {R"({"hdri":{"1k":{"exr":{"url":"https://x/1k.exr"}},"4k":{"hdr":{"url":""}},
             "2k":{"hdr":{"url":"https://x/2k.hdr"}}}})",
         PolyHavenResolution::r1k, "https://x/2k.hdr", PolyHavenResolution::r2k},
        {R"({"tonemapped":{}})", PolyHavenResolution::r1k, std::nullopt},
        {R"([1])", PolyHavenResolution::r1k, std::nullopt},
    };
    for (const auto& c : cases) {
        server.enqueue({200, c.files});
        const auto found = attempt(client.hdriFile("venice_sunset", c.asked));
        ASSERT_EQ(found.error, "") << c.files;
        // An assert and not an expect, because the lines below dereference the inner optional.
        ASSERT_EQ(found.value->has_value(), c.url.has_value()) << c.files;
        if (c.url) {
            EXPECT_EQ((*found.value)->url, *c.url);
            EXPECT_EQ((*found.value)->resolution, c.got);
        }
    }
    EXPECT_EQ(server.requests().back().path, "/files/venice_sunset");

    // A wrong kind of value is an error even though the address beside it is usable; a missing
    // size, as in the cases above, is accepted.
    server.enqueue({200, R"({"hdri":{"1k":{"hdr":{"url":"https://x/1k.hdr","size":"big"}}}})"});
    EXPECT_EQ(attempt(client.hdriFile("venice_sunset", PolyHavenResolution::r1k)).error, "\"size\" is not a number");
}

TEST_F(PolyHavenClientTest, AnIdOutsideTheIdAlphabetNeverReachesTheNetwork) {
    // The id becomes part of the request path, so path steps, slashes, capitals, a query mark and
    // an empty id must fail before anything is sent.
    for (const std::string id : {"../assets", "a/b", "A", "x?t=1", ""})
        EXPECT_NE(attempt(client.hdriFile(id, PolyHavenResolution::r1k)).error, "") << id;
    EXPECT_TRUE(server.requests().empty());
}

TEST(PolyHavenResolutionOrder, AskedFirstThenTheOthersLargestFirst) {
    using R = PolyHavenResolution;
    // The asked size leads and the others follow from large to small: 1k gives 1k, 4k, 2k. A
    // missing size is thus replaced by the largest one on offer.
    EXPECT_EQ(PolyHavenClient::resolutionOrder(R::r1k), (std::vector<R>{R::r1k, R::r4k, R::r2k}));
    EXPECT_EQ(PolyHavenClient::resolutionOrder(R::r2k), (std::vector<R>{R::r2k, R::r4k, R::r1k}));
    EXPECT_EQ(PolyHavenClient::resolutionOrder(R::r4k), (std::vector<R>{R::r4k, R::r2k, R::r1k}));
}

TEST_F(PolyHavenClientTest, DownloadsTheBodyAndRefusesBadAnswersUnsafeAddressesAndOversizedFiles) {
    // The address holds an escaped blank, so a download also covers an address that is already
    // percent-encoded.
    const std::string url = server.baseUrl().toStdString() + "/dl/a%20b.hdr";
    server.enqueue({200, "#?RADIANCE", "application/octet-stream"});
    const auto body = attempt(client.download(url));
    ASSERT_EQ(body.error, "");
    EXPECT_EQ(*body.value, "#?RADIANCE");
    EXPECT_EQ(server.requests()[0].header("User-Agent"), "Tessaryn/3.2.1 (https://tessaryn.app)");

    server.enqueue({404, "gone"});
    EXPECT_EQ(attempt(client.download(url)).error, "Download answered 404");

    // The cap is a member of the client and stays at 16 for the rest of the test; the 64-byte
    // answer exceeds it.
    client.maxDownloadBytes = 16;
    server.enqueue({200, QByteArray(64, 'x'), "application/octet-stream"});
    EXPECT_EQ(attempt(client.download(url)).error, "Download failed (The body is larger than 16 bytes)");

    // Counted before the two refused addresses, so that the last check shows neither of them led
    // to a request here.
    const size_t before = server.requests().size();
    EXPECT_EQ(attempt(client.download("http://example.com/x.hdr")).error.rfind("Download failed (refused endpoint", 0),
              0u);
    EXPECT_EQ(attempt(client.download("not a url at all")).error, "Download failed (malformed address)");
    EXPECT_EQ(server.requests().size(), before);
}

}  // namespace
}  // namespace vd
