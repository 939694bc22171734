#include "services/showcase/renderer/showcase_ktx_check.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vd {
namespace {

constexpr unsigned char kIdentifier[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint32_t kLittleEndian = 0x04030201;
constexpr uint64_t kHeaderBytes = 64;
constexpr uint32_t kMaxEdge = 8192;
constexpr uint32_t kMaxLevels = 16;

uint64_t padded(uint64_t n) {
    return (n + 3) & ~uint64_t(3);
}

}  // namespace

void checkShowcaseKtxCube(const QByteArray& bytes, const char* what) {
    const std::string refusal = std::string("the ") + what + " is not a usable KTX file";
    const uint64_t size = static_cast<uint64_t>(bytes.size());
    auto u32 = [&](uint64_t at) {
        if (at + 4 > size) throw std::runtime_error(refusal);
        uint32_t value = 0;
        std::memcpy(&value, bytes.constData() + at, 4);
        return value;
    };
    if (size < kHeaderBytes || std::memcmp(bytes.constData(), kIdentifier, sizeof kIdentifier) != 0 ||
        u32(12) != kLittleEndian)
        throw std::runtime_error(refusal);
    const uint32_t width = u32(36), height = u32(40), depth = u32(44), arrays = u32(48), faces = u32(52);
    const uint32_t levels = u32(56), keyValueBytes = u32(60);
    if (width == 0 || width != height || width > kMaxEdge || depth > 1 || arrays > 0 || faces != 6 || levels == 0 ||
        levels > kMaxLevels || (width >> (levels - 1)) == 0)
        throw std::runtime_error(refusal);
    uint64_t at = kHeaderBytes;
    const uint64_t keyValueEnd = at + keyValueBytes;
    if (keyValueEnd > size) throw std::runtime_error(refusal);
    while (at < keyValueEnd) {
        const uint64_t entry = u32(at);
        at += 4 + padded(entry);
        if (at > keyValueEnd) throw std::runtime_error(refusal);
    }
    at = keyValueEnd;
    for (uint32_t level = 0; level < levels; ++level) {
        // For a non-array cube the size is of one face; each face is padded to 4 bytes.
        const uint64_t faceBytes = u32(at);
        at += 4 + 6 * padded(faceBytes);
        if (faceBytes == 0 || at > size) throw std::runtime_error(refusal);
    }
}

}  // namespace vd
