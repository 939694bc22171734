// Font files from projects and the system reach the embedding readers: each answers, or refuses
// with FontFormatError, without reading outside the bytes; a cut face is always 4-aligned.
#include "core/fonts/font_file_tables.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int64_t index = int64_t(data[0]) - 2;  // a few out-of-range indices too
    const std::string_view name(reinterpret_cast<const char*>(data + 1), data[1] % 24);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    static_cast<void>(vd::readFsType(bytes));
    static_cast<void>(vd::isFontCollection(bytes));
    try {
        static_cast<void>(vd::faceIndexForPostScriptName(bytes, name.substr(0, std::min(name.size(), size - 1))));
    } catch (const vd::FontFormatError&) {
    }
    try {
        const std::string face = vd::extractCollectionFace(bytes, index);
        if (face.size() % 4 != 0) __builtin_trap();
        vd::checkSfntDirectory(face);
    } catch (const vd::FontFormatError&) {
    }
    try {
        vd::checkSfntDirectory(bytes);
    } catch (const vd::FontFormatError&) {
    }
    return 0;
}
