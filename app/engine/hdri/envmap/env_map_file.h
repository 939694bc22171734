// The environment file (.tenv, magic TNEV, version 3): an EnvMapData as little-endian words and
// raw float blocks, nothing else.
#pragma once

#include "engine/hdri/envmap/env_map_data.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vd {

inline constexpr uint32_t kEnvMapMagic = 0x544E4556;
inline constexpr uint32_t kEnvMapVersion = 3;
inline constexpr uint32_t kEnvMapShCount = 27;

std::vector<uint8_t> encodeEnvMap(const EnvMapData& map);

// Throws HdrFormatException: "Environment file is truncated", "Not an environment file",
// "Environment file version N is not known", "Environment file is the wrong length", and
// "Environment file is damaged" for a map no reader could use (no texels, or a harmonics
// count other than 27). The input need not be aligned.
EnvMapData decodeEnvMap(std::span<const uint8_t> bytes);

}  // namespace vd
