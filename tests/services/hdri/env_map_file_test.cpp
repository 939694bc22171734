#include "engine/hdri/envmap/env_map_file.h"
#include "engine/hdri/decoder/hdr_format_exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace vd {
namespace {

EnvMapData sampleMap(int w, int h) {
    EnvMapData map;
    map.width = w;
    map.height = h;
    for (int i = 0; i < w * h * 3; ++i) map.pixels.push_back(0.25f * i - 3.0f);
    for (int i = 0; i < 27; ++i) map.sh.push_back(1.0f / (i + 1));
    map.rotationOffset = -0.123456789;
    map.keyLightDirection = {0.6, -0.0, 0.8};
    map.keyLightColor = {1.5, 0.9, 0.25};
    return map;
}

std::vector<uint8_t> header(uint32_t magic, uint32_t version, uint32_t w, uint32_t h, uint32_t n) {
    std::vector<uint8_t> bytes(80, 0);
    const uint32_t words[5] = {magic, version, w, h, n};
    for (int i = 0; i < 5; ++i)
        for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<uint8_t>(words[i] >> (8 * b));
    return bytes;
}

std::string envMapErrorOf(const std::vector<uint8_t>& bytes) {
    try {
        decodeEnvMap(bytes);
    } catch (const HdrFormatException& e) {
        return e.message();
    }
    return "decoded";
}

TEST(EnvMapFile, PrefilterSizedFileHasTheFixedLengthAndMagic) {
    const auto bytes = encodeEnvMap(sampleMap(256, 128));
    EXPECT_EQ(bytes.size(), 393404u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<uint8_t>{0x56, 0x45, 0x4E, 0x54, 0x03, 0x00, 0x00, 0x00}));
}

TEST(EnvMapFile, RoundTripsBitForBitFromAnUnalignedView) {
    const EnvMapData map = sampleMap(5, 3);
    const auto bytes = encodeEnvMap(map);
    std::vector<uint8_t> shifted(bytes.size() + 3, 0xEE);
    std::memcpy(shifted.data() + 3, bytes.data(), bytes.size());
    const EnvMapData back = decodeEnvMap(std::span(shifted).subspan(3));
    EXPECT_EQ(std::memcmp(back.pixels.data(), map.pixels.data(), map.pixels.size() * 4), 0);
    EXPECT_EQ(back, map);
    EXPECT_TRUE(std::signbit(back.keyLightDirection[1]));
}

TEST(EnvMapFile, RefusesBadFilesWithTheirMessages) {
    const auto good = encodeEnvMap(sampleMap(2, 1));
    auto longer = good;
    longer.push_back(0);
    auto shorter = good;
    shorter.pop_back();
    auto wrongPixels = sampleMap(2, 1);
    wrongPixels.pixels.pop_back();
    // A header whose 12 x W x H wraps 64 bits must not come out equal to the real length.
    auto wrapping = header(0x544E4556, 3, 0x80000000u, 0x80000000u, 27);
    wrapping.resize(80 + 108);
    const std::pair<std::vector<uint8_t>, std::string> cases[] = {
        {std::vector<uint8_t>(79, 0), "Environment file is truncated"},
        {std::vector<uint8_t>(80, 0), "Not an environment file"},
        {header(0x544E4556, 2, 0, 0, 0), "Environment file version 2 is not known"},
        {header(0x544E4556, 4000000000u, 0, 0, 0), "Environment file version 4000000000 is not known"},
        {longer, "Environment file is the wrong length"},
        {shorter, "Environment file is the wrong length"},
        {encodeEnvMap(wrongPixels), "Environment file is the wrong length"},
        {wrapping, "Environment file is the wrong length"},
        // Readers evaluate 27 harmonics and divide by the size: such files are damaged.
        {header(0x544E4556, 3, 0, 0, 0), "Environment file is damaged"},
        {[] {
             auto map = sampleMap(1, 1);
             map.sh.resize(9);
             return encodeEnvMap(map);
         }(),
         "Environment file is damaged"},
        {[] {
             auto map = sampleMap(0, 1);
             return encodeEnvMap(map);
         }(),
         "Environment file is damaged"},
    };
    for (const auto& [bytes, message] : cases) EXPECT_EQ(envMapErrorOf(bytes), message);
}

}  // namespace
}  // namespace vd
