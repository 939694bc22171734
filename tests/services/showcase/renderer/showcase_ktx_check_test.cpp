#include "services/showcase/renderer/showcase_ktx_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace vd {
namespace {

// A 4x4 cube with 3 levels and one key-value entry, as the environment bake writes them.
QByteArray cube(uint32_t edge = 4, uint32_t levels = 3) {
    QByteArray bytes;
    auto u32 = [&bytes](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    bytes.append("\xABKTX 11\xBB\r\n\x1A\n", 12);
    for (uint32_t v : {0x04030201u, 0x8C3Bu, 1u, 0x1907u, 0x8C3Au, 0x8C3Au, edge, edge, 0u, 0u, 6u, levels, 12u})
        u32(v);
    u32(6);
    bytes.append("sh\0abc", 6);
    bytes.append(2, '\0');
    for (uint32_t level = 0; level < levels; ++level) {
        const uint32_t side = std::max(edge >> level, 1u);
        u32(side * side * 4);
        bytes.append(QByteArray(6 * side * side * 4, '\x7f'));
    }
    return bytes;
}

TEST(ShowcaseKtxCheck, AcceptsAWellFormedCubeAndRefusesBrokenOnes) {
    EXPECT_NO_THROW(checkShowcaseKtxCube(cube(), "environment"));
    QByteArray notCube = cube();
    notCube[52] = 1;  // one face
    QByteArray hugeLevel = cube();
    hugeLevel[64 + 12] = '\x7f';  // level 0 claims far more bytes than follow
    QByteArray longKey = cube();
    longKey[64] = 100;  // the key-value entry runs past its block
    QByteArray tooWide = cube(2, 1);
    tooWide[36] = 0;
    tooWide[37] = 0x40;  // 16384 across
    tooWide[40] = 0;
    tooWide[41] = 0x40;
    QByteArray bigEndian = cube();
    bigEndian[12] = 0x04;
    bigEndian[15] = 0x01;
    for (const QByteArray& bad : {QByteArray(), cube().left(63), cube().chopped(1), notCube, hugeLevel, longKey,
                                  bigEndian, cube(4, 4) /* a 0-pixel level */, tooWide}) {
        try {
            checkShowcaseKtxCube(bad, "sky");
            ADD_FAILURE() << "accepted " << bad.size() << " bytes";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "the sky is not a usable KTX file");
        }
    }
}

}  // namespace
}  // namespace vd
