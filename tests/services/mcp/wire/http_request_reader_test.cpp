/*
 * Feeds raw HTTP/1.x bytes to a request reader and checks its state, the parsed request and the
 * status it fails with. Feeding moves the reader from incomplete to complete or failed, and taking
 * hands over the finished request. After a take the state already speaks for the next pipelined
 * request, so it has to be read again. The other cases cover size limits, header rules and the
 * forms a request target may have.
 */
#include "services/mcp/wire/http_request_reader.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

using State = HttpRequestReader::State;

TEST(HttpRequestReader, ReadsARequestFedOneByteAtATimeAndKeepsThePipelinedNext) {
    const std::string first =
        "POST /mcp?x=1 HTTP/1.1\r\nHost: a\r\nAuthorization:  Bearer t \r\nContent-Length: 4\r\n\r\nbody";
    const std::string second = "GET /mcp HTTP/1.0\r\n\r\n";
    HttpRequestReader reader;
    const std::string all = first + second;
    // The loop stops at the byte that completes the first request, so the whole second request is
    // still unfed and goes in afterwards in one piece.
    size_t fed = 0;
    while (fed < all.size() && reader.state() == State::incomplete) reader.feed(all.substr(fed++, 1));
    ASSERT_EQ(reader.state(), State::complete);
    reader.feed(all.substr(fed));
    HttpRequest request = reader.take();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/mcp");
    EXPECT_EQ(request.body, "body");
    // Leading blanks go, inner and trailing ones stay for the token check to refuse.
    EXPECT_EQ(*request.header("authorization"), "Bearer t ");
    // With no Connection header the version decides: HTTP/1.1 keeps the connection open, and the
    // HTTP/1.0 request taken next does not.
    EXPECT_TRUE(request.keepAlive());
    ASSERT_EQ(reader.state(), State::complete);
    HttpRequest next = reader.take();
    EXPECT_EQ(next.method, "GET");
    EXPECT_FALSE(next.keepAlive());
    EXPECT_EQ(reader.state(), State::incomplete);
}

TEST(HttpRequestReader, RefusesMalformedAndOversizedRequests) {
    // Limits low enough for short inputs to cross: a declared body of 17 against 16, five headers
    // against four, and more than 300 head bytes against 256. That last one fails with 431
    // although its closing blank line never arrives.
    HttpReaderLimits limits;
    limits.maxHeadBytes = 256;
    limits.maxHeaderCount = 4;
    limits.maxBodyBytes = 16;
    struct Case {
        std::string bytes;
        int status;
    } cases[] = {
        {"POST /mcp HTTP/1.1\r\nContent-Length: 17\r\n\r\n", 413},
        {"POST /mcp HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", 400},
        {"POST /mcp HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
        {"POST /mcp HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        // Only the first was checked: the second named the host a browser page reached.
        {"POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:4780\r\nHost: evil.example\r\n\r\n", 400},
        {"POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nhost: 127.0.0.1\r\n\r\n", 400},
        {"POST /mcp HTTP/1.1\r\nAuthorization: Bearer a\r\nAUTHORIZATION: Bearer b\r\n\r\n", 400},
        {"POST /mcp HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 501},
        {"POST /mcp HTTP/1.1\r\nX : y\r\n\r\n", 400},
        {"POST /mcp HTTP/1.1\r\nX: y\r\n folded\r\n\r\n", 400},
        {"POST /mcp HTTP/1.1\r\nX: a\x01z\r\n\r\n", 400},
        {"POST /mcp HTTP/2.0\r\n\r\n", 505},
        {"POST mcp HTTP/1.1\r\n\r\n", 400},
        {"POST  /mcp HTTP/1.1\r\n\r\n", 400},
        {"POST /mcp HTTP/1.1\r\na: 1\r\nb: 1\r\nc: 1\r\nd: 1\r\ne: 1\r\n\r\n", 431},
        {"POST /mcp HTTP/1.1\r\nX: " + std::string(300, 'a'), 431},
    };
    for (const auto& c : cases) {
        HttpRequestReader reader(limits);
        EXPECT_EQ(reader.feed(c.bytes), State::failed) << c.bytes;
        EXPECT_EQ(reader.failureStatus(), c.status) << c.bytes;
        // A refused request leaves nothing in the buffer, whatever had been fed.
        EXPECT_EQ(reader.buffered(), 0u);
    }
}

TEST(HttpRequestReader, TakesRepeatedListFieldsAndOneContentLengthSentTwice) {
    // Accept may repeat because it is a list field. The two Content-Length fields pass because
    // both say 2; the refused table has a pair saying 1 and 2.
    HttpRequestReader reader;
    ASSERT_EQ(reader.feed("POST /mcp HTTP/1.1\r\nHost: a\r\nAccept: x\r\nAccept: y\r\nContent-Length: 2\r\n"
                          "Content-Length: 2\r\n\r\nok"),
              State::complete);
    EXPECT_EQ(reader.take().body, "ok");
}

TEST(HttpRequestReader, AbsoluteFormKeepsOnlyThePath) {
    HttpRequestReader reader;
    // Scheme, host, port and the query all go, which leaves /mcp.
    ASSERT_EQ(reader.feed("POST http://127.0.0.1:4780/mcp?q HTTP/1.1\r\n\r\n"), State::complete);
    EXPECT_EQ(reader.take().path, "/mcp");
}

}  // namespace
}  // namespace vd
