// Downloaded Radiance HDR files: the decoder must refuse anything malformed with its own
// exception and never read or allocate past what the bytes can hold.
#include "engine/hdri/decoder/radiance_hdr_decoder.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const vd::EquirectHdr hdr = vd::decodeRadianceHdr(std::span(data, size));
        if (hdr.pixels.size() != static_cast<size_t>(hdr.width) * hdr.height * 3) __builtin_trap();
    } catch (const vd::HdrFormatException&) {
    }
    return 0;
}
