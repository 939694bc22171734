// Environment files from the HDRI library folder: the reader must refuse damaged files with its
// own exception, and what it accepts must be usable by the renderer and encode back unchanged.
#include "engine/hdri/decoder/hdr_format_exception.h"
#include "engine/hdri/envmap/env_map_file.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const vd::EnvMapData map = vd::decodeEnvMap(std::span(data, size));
        if (map.sh.size() != 27 || map.pixels.size() != static_cast<size_t>(map.width) * map.height * 3)
            __builtin_trap();
        float irradiance[3];
        map.evaluateSh(irradiance, 0.0, 1.0, 0.0);
        const auto again = vd::encodeEnvMap(map);
        // The reserved word is written as 0; everything else comes back byte for byte.
        if (again.size() != size || std::memcmp(again.data(), data, 20) != 0 ||
            std::memcmp(again.data() + 24, data + 24, size - 24) != 0)
            __builtin_trap();
    } catch (const vd::HdrFormatException&) {
    }
    return 0;
}
