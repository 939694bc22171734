// Mask PNGs from project files: the header read and the row-by-row decode, whole and shrunk,
// must refuse anything malformed with the mask's own error and give planes of the size asked.
#include "layers/mask/mask_codec.h"

#include <QByteArray>
#include <QSize>

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const QSize stored = vd::MaskCodec::pngSize(bytes);
        const QSize drawn(std::min(stored.width(), 7), std::min(stored.height(), 5));
        const vd::MaskPlane shrunk = vd::MaskCodec::decodePng(bytes, drawn);
        if (shrunk.alpha.size() != qsizetype(drawn.width()) * drawn.height()) __builtin_trap();
        // Whole planes only while they are small: a header may state any size up to the cap.
        if (std::int64_t{stored.width()} * stored.height() > (1 << 20)) return 0;
        const vd::MaskPlane whole = vd::MaskCodec::decodePng(bytes);
        if (whole.alpha.size() != qsizetype(stored.width()) * stored.height()) __builtin_trap();
    } catch (const vd::MaskFormatError&) {
    }
    return 0;
}
