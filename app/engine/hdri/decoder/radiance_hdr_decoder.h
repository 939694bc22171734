// Reader of Radiance RGBE (.hdr) files with the standard -Y/+X orientation, flat or
// run-length-encoded scanlines. The bytes are untrusted: sizes are capped and checked against
// the data before anything is allocated.
#pragma once

#include "engine/hdri/decoder/equirect_hdr.h"
#include "engine/hdri/decoder/hdr_format_exception.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vd {

// Largest width or height accepted, and the largest pixel count (16384 x 8192).
inline constexpr int64_t kHdrMaxSide = 32768;
inline constexpr int64_t kHdrMaxPixels = int64_t{1} << 27;

// Throws HdrFormatException naming the problem; bytes after the last scanline are ignored.
EquirectHdr decodeRadianceHdr(std::span<const uint8_t> bytes);

}  // namespace vd
