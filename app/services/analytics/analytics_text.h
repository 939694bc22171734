// Pure helpers of the analytics service: session ids, the hashed user reference, scrubbing.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace vd {

// RFC 9562 version 7: 48-bit Unix milliseconds, version and variant bits, the rest from the
// system's secure generator; lowercase 8-4-4-4-12 text.
std::string analyticsUuidV7(std::chrono::system_clock::time_point time);

// SHA-256 of the lower-cased e-mail (each character's low eight bits), 64 lowercase hex digits.
std::optional<std::string> analyticsUserRef(const std::string& email);
std::optional<std::string> analyticsPersonId(const std::string& email, const std::string& userId);

// Home folders become "~"; then the text is cut after maxLength characters.
std::string scrubAnalyticsText(const std::string& text, int maxLength = 200);

struct ScrubbedError {
    std::string errorType;
    std::string message;
    std::string stack;
};

// A stable name for the error's type: mangled runtime type names differ between compilers
// and builds, so they would split one error into many signatures.
std::string analyticsErrorName(const std::exception& error);
ScrubbedError scrubbedError(std::string errorType, const std::string& message, const std::string& stackTrace);

}  // namespace vd
