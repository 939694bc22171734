// A JSON-RPC error that any step of a dispatch may throw to answer a specific code and message.
#pragma once

#include <stdexcept>
#include <string>

namespace vd {

class McpError : public std::runtime_error {
  public:
    McpError(int code, std::string message)
        : std::runtime_error("McpError(" + std::to_string(code) + "): " + message),
          _code(code),
          _message(std::move(message)) {}

    int code() const { return _code; }
    const std::string& message() const { return _message; }

  private:
    int _code;
    std::string _message;
};

// The JSON-RPC codes the endpoint answers.
namespace mcp_code {
inline constexpr int parseError = -32700;
inline constexpr int invalidRequest = -32600;
inline constexpr int methodNotFound = -32601;
inline constexpr int invalidParams = -32602;
inline constexpr int internalError = -32603;
inline constexpr int editRefused = -32001;
}  // namespace mcp_code

}  // namespace vd
