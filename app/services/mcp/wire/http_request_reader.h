// Reads HTTP/1.1 requests from the bytes of one connection, within fixed bounds: the head (request
// line and headers) and the body are capped before anything is kept, so a client can never make the
// reader hold more than the caps. Only Content-Length bodies are taken; a request with two Host or
// two Authorization fields, or Content-Lengths that differ, is refused.
#pragma once

#include "services/mcp/wire/http_request.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vd {

struct HttpReaderLimits {
    size_t maxHeadBytes = 16 * 1024;
    size_t maxHeaderCount = 64;
    size_t maxBodyBytes = 4 * 1024 * 1024;
};

class HttpRequestReader {
  public:
    enum class State { incomplete, complete, failed };

    explicit HttpRequestReader(HttpReaderLimits limits = {}) : _limits(limits) {}

    // Adds bytes and reads as far as they go. After complete, take() the request; after failed,
    // the connection is to be answered with failureStatus() and closed.
    State feed(std::string_view bytes);
    State state() const { return _state; }

    // Moves the complete request out; bytes after it stay for the next request.
    HttpRequest take();

    // True once the head of the current request is read (its body may still be on the way).
    bool headRead() const { return _headDone; }
    // The head read so far: method, path, version and headers; the body comes with take().
    const HttpRequest& head() const { return _request; }
    // The body's announced length, once the head is read.
    size_t bodyLength() const { return _bodyLength; }

    int failureStatus() const { return _failureStatus; }
    const std::string& failureText() const { return _failureText; }
    // Bytes held now (never more than the head cap plus the body cap).
    size_t buffered() const { return _buffer.size(); }

  private:
    State advance();
    State fail(int status, std::string text);
    bool parseHead(std::string_view head);

    HttpReaderLimits _limits;
    std::string _buffer;
    HttpRequest _request;
    bool _headDone = false;
    size_t _bodyLength = 0;
    State _state = State::incomplete;
    int _failureStatus = 0;
    std::string _failureText;
};

}  // namespace vd
