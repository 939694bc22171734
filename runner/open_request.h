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

// Encoded as a map {"cwd": text, "arguments": [text]} in the standard message codec.
std::vector<uint8_t> encodeOpenRequest(const OpenRequest& request);
// Absent when the bytes are not such a map.
std::optional<OpenRequest> decodeOpenRequest(std::span<const uint8_t> bytes);

}  // namespace vd
