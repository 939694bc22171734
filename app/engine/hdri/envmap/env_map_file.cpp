/*
 * Converts an environment map to and from a flat byte block: a fixed header, then the radiance
 * texels, then the harmonics. Header numbers go through small helpers that place bytes one by one,
 * while the float arrays are copied whole. Encoder and decoder share the offsets only as literal
 * numbers, so a change to the layout has to be made in both, together with the version. The
 * decoder accepts a block only after its length matches its header exactly.
 */
#include "engine/hdri/envmap/env_map_file.h"

#include "engine/hdri/decoder/hdr_format_exception.h"

#include <cstring>
#include <string>

namespace vd {
namespace {

// Six 32-bit words take bytes 0 to 23. Seven doubles follow: rotation at 24, key light direction
// at 32, key light colour at 56, ending at 80.
constexpr size_t kHeaderBytes = 80;

// Shifting out the lowest byte first fixes the order regardless of the host: 3 is stored as 3, 0,
// 0, 0.
void putU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
void putF64(uint8_t* at, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}
uint32_t getU32(const uint8_t* at) {
    return uint32_t{at[0]} | (uint32_t{at[1]} << 8) | (uint32_t{at[2]} << 16) | (uint32_t{at[3]} << 24);
}
double getF64(const uint8_t* at) {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= uint64_t{at[i]} << (8 * i);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}
// Float blocks are stored in the host's order, which is little-endian on every platform we ship.
void putFloats(uint8_t* at, const std::vector<float>& values) {
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!values.empty()) std::memcpy(at, values.data(), values.size() * 4);
}

}  // namespace

// Nothing is validated here. decodeEnvMap takes the result back only if pixels holds width x
// height x 3 values and sh holds 27.
std::vector<uint8_t> encodeEnvMap(const EnvMapData& map) {
    std::vector<uint8_t> out(kHeaderBytes + 4 * map.pixels.size() + 4 * map.sh.size(), 0);
    uint8_t* p = out.data();
    putU32(p, kEnvMapMagic);
    putU32(p + 4, kEnvMapVersion);
    putU32(p + 8, static_cast<uint32_t>(map.width));
    putU32(p + 12, static_cast<uint32_t>(map.height));
    putU32(p + 16, static_cast<uint32_t>(map.sh.size()));
    putU32(p + 20, 0);
    putF64(p + 24, map.rotationOffset);
    for (int i = 0; i < 3; ++i) putF64(p + 32 + 8 * i, map.keyLightDirection[i]);
    for (int i = 0; i < 3; ++i) putF64(p + 56 + 8 * i, map.keyLightColor[i]);
    putFloats(p + kHeaderBytes, map.pixels);
    putFloats(p + kHeaderBytes + 4 * map.pixels.size(), map.sh);
    return out;
}

EnvMapData decodeEnvMap(std::span<const uint8_t> bytes) {
    // Must come first, since the reads below go up to byte 79 without further checks.
    if (bytes.size() < kHeaderBytes) throw HdrFormatException("Environment file is truncated");
    const uint8_t* p = bytes.data();
    if (getU32(p) != kEnvMapMagic) throw HdrFormatException("Not an environment file");
    const uint32_t version = getU32(p + 4);
    if (version != kEnvMapVersion)
        throw HdrFormatException("Environment file version " + std::to_string(version) + " is not known");
    const uint64_t width = getU32(p + 8);
    const uint64_t height = getU32(p + 12);
    const uint64_t shCount = getU32(p + 16);
    // 128-bit so that no header can wrap the expected length round to the real one.
    const unsigned __int128 expected = static_cast<unsigned __int128>(kHeaderBytes) +
                                       static_cast<unsigned __int128>(12) * width * height +
                                       static_cast<unsigned __int128>(4) * shCount;
    // Extra bytes at the end are refused as well as missing ones. A 256 x 128 map must measure 80
    // + 393216 + 108 = 393404 bytes.
    if (expected != bytes.size()) throw HdrFormatException("Environment file is the wrong length");
    // Readers sample the map and evaluate all 27 harmonics: anything else would read past the
    // arrays or divide by a zero size.
    if (width == 0 || height == 0 || shCount != kEnvMapShCount) throw HdrFormatException("Environment file is damaged");

    EnvMapData map;
    map.width = static_cast<int>(width);
    map.height = static_cast<int>(height);
    map.pixels.resize(static_cast<size_t>(width * height * 3));
    std::memcpy(map.pixels.data(), p + kHeaderBytes, map.pixels.size() * 4);
    map.sh.resize(shCount);
    std::memcpy(map.sh.data(), p + kHeaderBytes + map.pixels.size() * 4, shCount * 4);
    map.rotationOffset = getF64(p + 24);
    for (int i = 0; i < 3; ++i) map.keyLightDirection[i] = getF64(p + 32 + 8 * i);
    for (int i = 0; i < 3; ++i) map.keyLightColor[i] = getF64(p + 56 + 8 * i);
    return map;
}

}  // namespace vd
