// What a second start of the program hands to the running instance: its command line and
// the folder it was started in, so relative paths resolve as the user meant them.
#pragma once

#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vd {

struct OpenRequest {
    QString workingDirectory;
    QStringList arguments;

    bool operator==(const OpenRequest&) const = default;
};

// A command line holds file paths and links, far below these; a request beyond them is refused
// whole, so a local client cannot make the instance hold arbitrary amounts of text.
inline constexpr int kMaxOpenRequestArguments = 1024;
inline constexpr size_t kMaxOpenRequestTextBytes = 16 * 1024;

// Encoded as a map {"cwd": text, "arguments": [text]} in the standard message codec.
std::vector<uint8_t> encodeOpenRequest(const OpenRequest& request);
// Absent when the bytes are not such a map, or hold more arguments or longer texts (in UTF-8
// bytes, the folder included) than the limits above.
std::optional<OpenRequest> decodeOpenRequest(std::span<const uint8_t> bytes);

}  // namespace vd
