// A small KTX 1.1 cube as the environment and sky bakes write them, every texel one byte value,
// so that tests can tell two cubes apart and the renderer's KTX check accepts it.
#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstdint>

namespace vd::test {

inline QByteArray ktxCube(std::uint32_t edge = 4, std::uint32_t levels = 3, char texel = '\x7f') {
    QByteArray bytes;
    auto u32 = [&bytes](std::uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    bytes.append("\xABKTX 11\xBB\r\n\x1A\n", 12);
    for (std::uint32_t v : {0x04030201u, 0x8C3Bu, 1u, 0x1907u, 0x8C3Au, 0x8C3Au, edge, edge, 0u, 0u, 6u, levels, 0u})
        u32(v);
    for (std::uint32_t level = 0; level < levels; ++level) {
        const std::uint32_t side = std::max(edge >> level, 1u);
        u32(side * side * 4);
        bytes.append(QByteArray(6 * side * side * 4, texel));
    }
    return bytes;
}

}  // namespace vd::test
