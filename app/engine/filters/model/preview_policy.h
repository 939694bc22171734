// How a live preview of a filter would be computed. Carried by every declaration; nothing in
// the application reads it, as filters run only as smart filters.
#pragma once

#include <cstdint>
#include <variant>

namespace vd {

struct AutoPreview {
    int64_t maxPixels = 4'000'000;
    int proxySide = 2048;

    bool operator==(const AutoPreview& other) const = default;
};

struct FullResPreview {
    bool operator==(const FullResPreview& other) const = default;
};

struct ProxyPreview {
    int proxySide = 2048;

    bool operator==(const ProxyPreview& other) const = default;
};

using PreviewPolicy = std::variant<AutoPreview, FullResPreview, ProxyPreview>;

}  // namespace vd
