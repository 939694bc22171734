// A smaller H.264 copy of a large clip's first video stream (a proxy): scaled to fit a long
// edge, both sides even, in the source's stored orientation with its display rotation kept,
// everything else dropped.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vd {

class TranscodeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ProxySize {
    int width = 2;
    int height = 2;
    bool operator==(const ProxySize&) const = default;
};

// From the stored size: scaled by maxEdge ÷ long edge (never enlarged), each side made even
// by rounding half of it, and at least 2.
ProxySize proxySize(int storedWidth, int storedHeight, int64_t maxEdge);

// Writes the proxy to out, replacing any file there, and answers its encoded size. The file
// only appears once it is complete; on failure nothing is left at out. Throws TranscodeError.
ProxySize transcodeProxy(const std::string& source, const std::string& out, int64_t maxEdge);

}  // namespace vd
