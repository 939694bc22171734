/*
 * Walks the chunks by their claimed lengths alone, without decoding data or checking a CRC.
 */
#include "framework/io/png_structure.h"

#include <cstdint>

namespace vd {

bool pngChunksFit(const QByteArray& bytes) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!bytes.startsWith(signature)) return true;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const std::int64_t size = bytes.size();
    std::int64_t at = signature.size();
    // Each chunk: 4 bytes of length, 4 of type, the data, 4 of CRC.
    while (at + 8 <= size) {
        const std::int64_t length = (std::int64_t{data[at]} << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) |
                                    data[at + 3];
        // The 12 is length, type and CRC: a 13-byte chunk at offset 8 needs 33 bytes.
        if (at + 12 + length > size) return false;
        if (QByteArray::fromRawData(bytes.constData() + at + 4, 4) == "IEND") return true;
        at += 12 + length;
    }
    // Without an IEND, one to seven leftover bytes give false.
    return at == size;
}

}  // namespace vd
