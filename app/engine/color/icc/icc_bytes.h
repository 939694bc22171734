// Bounds-checked big-endian reads from profile bytes. Positions are 64-bit so that offsets and
// sizes read from the profile can be added without wrapping; a read outside the view gives none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd::icc {

inline bool fits(std::string_view bytes, uint64_t position, uint64_t length) {
    return position <= bytes.size() && length <= bytes.size() - position;
}

inline std::optional<uint8_t> u8(std::string_view bytes, uint64_t position) {
    if (!fits(bytes, position, 1)) return std::nullopt;
    return static_cast<uint8_t>(bytes[position]);
}

inline std::optional<uint16_t> be16(std::string_view bytes, uint64_t position) {
    if (!fits(bytes, position, 2)) return std::nullopt;
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[position]) << 8 | static_cast<uint8_t>(bytes[position + 1]));
}

inline std::optional<uint32_t> be32(std::string_view bytes, uint64_t position) {
    if (!fits(bytes, position, 4)) return std::nullopt;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[position + i]);
    return value;
}

// A signed 15.16 fixed-point number.
inline std::optional<double> s15Fixed16(std::string_view bytes, uint64_t position) {
    const std::optional<uint32_t> raw = be32(bytes, position);
    if (!raw) return std::nullopt;
    return static_cast<int32_t>(*raw) / 65536.0;
}

// Four bytes taken one character each; none outside the view.
inline std::optional<std::string> signature(std::string_view bytes, uint64_t position) {
    if (!fits(bytes, position, 4)) return std::nullopt;
    return std::string(bytes.substr(position, 4));
}

// a × b, or none when it exceeds limit (which keeps every later sum far from overflow).
inline std::optional<uint64_t> boundedProduct(uint64_t a, uint64_t b, uint64_t limit) {
    if (a != 0 && b > limit / a) return std::nullopt;
    return a * b;
}

}  // namespace vd::icc
