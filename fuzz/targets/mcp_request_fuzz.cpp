// Bytes from a loopback client as the MCP endpoint reads them: the bounded HTTP reader in
// uneven chunks, then the checks and JSON-RPC decoding of every request it completes. Nothing
// may throw, and the reader never holds more than its caps allow.
#include "services/mcp/wire/http_request_reader.h"
#include "services/mcp/wire/mcp_http_decision.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vd::HttpReaderLimits limits;
    limits.maxHeadBytes = 4096;
    limits.maxBodyBytes = 64 * 1024;
    vd::HttpRequestReader reader(limits);
    const vd::McpEndpointAccess access{std::string(43, 'A'), 4780};
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first byte picks the chunk size, as the socket would split the stream.
    const size_t chunk = size ? size_t(data[0] % 64) + 1 : 1;
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        reader.feed(bytes.substr(at, chunk));
        if (reader.buffered() > limits.maxHeadBytes + limits.maxBodyBytes + chunk) std::abort();
        while (reader.state() == vd::HttpRequestReader::State::complete) {
            const vd::HttpRequest request = reader.take();
            const vd::McpHttpDecision decision = vd::decideMcpHttp(request, access);
            if (const auto* answer = std::get_if<vd::McpHttpResponse>(&decision)) (void)answer->serialize(true);
        }
        if (reader.state() == vd::HttpRequestReader::State::failed) break;
    }
    return 0;
}
