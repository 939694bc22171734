// The loopback HTTP endpoint of the MCP server. Connections are read side by side, each within a
// deadline and the reader's size caps, so a stalled client holds only its own socket; complete
// requests are then answered strictly one after another on the UI thread.
//
// Any local process can connect, so a request is judged by its head (origin, host, path, method,
// token) before its body is read, the bodies of authorised requests share one byte budget, and a
// full house makes room by closing the oldest connection that never showed the token.
//
// A connection has at most one request read and unanswered, and its next request is not read
// while its client leaves more than a stated amount of answers untaken: a client that sends and
// never reads stops itself, holds no more than that, and is closed once nothing it was sent has
// been taken for the request deadline.
#pragma once

#include "services/mcp/protocol/mcp_dispatcher.h"
#include "services/mcp/wire/http_request_reader.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace vd {

struct McpServerOptions {
    // 0 binds any free port (tests); the application uses 4780.
    uint16_t port = 4780;
    // From the first byte of a request (or the connection's start) to its last.
    std::chrono::milliseconds requestTimeout{10000};
    // How long a kept-alive connection may sit idle between requests.
    std::chrono::milliseconds idleTimeout{30000};
    int maxConnections = 256;
    HttpReaderLimits limits;
    // The request bodies buffered across all connections, from their heads to their answers.
    int64_t maxBufferedBytes = 64 * 1024 * 1024;
    // The answer bytes one client may leave untaken before its next request is read (an answer
    // itself is always sent whole).
    int64_t maxUntakenAnswerBytes = 1024 * 1024;
    // The application's version and build number, or none; read at start.
    std::function<std::optional<std::string>()> readVersion;
};

// Why the server could not bind; addressInUse only for that very error.
class McpBindError : public std::runtime_error {
  public:
    McpBindError(bool addressInUse, const std::string& reason)
        : std::runtime_error(reason), _addressInUse(addressInUse) {}
    bool addressInUse() const { return _addressInUse; }

  private:
    bool _addressInUse;
};

class McpServer {
  public:
    McpServer(std::shared_ptr<McpDispatcher> dispatcher, McpServerOptions options = {});
    ~McpServer();
    McpServer(const McpServer&) = delete;
    McpServer& operator=(const McpServer&) = delete;

    // Reads the version, mints a new token and binds 127.0.0.1; does nothing when bound. Throws
    // McpBindError when the port cannot be bound.
    void start();
    // Forgets the token, then closes the listener and every connection at once.
    void stop();

    bool isBound() const;
    std::optional<std::string> token() const;
    // "http://127.0.0.1:<port>/mcp" with the bound port (the configured one before start).
    std::string url() const;
    uint16_t port() const;
    const McpDispatcher& dispatcher() const;
    int connectionCount() const;
    // The body bytes reserved now against maxBufferedBytes.
    int64_t bufferedBytes() const;

    // The serving state; shared with the answers in flight so that they outlive a stop.
    struct State;

  private:
    std::shared_ptr<State> _state;
};

}  // namespace vd
