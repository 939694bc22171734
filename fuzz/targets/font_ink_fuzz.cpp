// Font files from projects and users reach the ink readers: they must answer or refuse, never
// read outside the bytes.
#include "core/fonts/bearing_code_points.h"
#include "core/fonts/font_file_metrics.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static_cast<void>(vd::parseFontInkTop(bytes));
    static_cast<void>(vd::parseGlyphBearings(bytes, vd::bearingCodePoints()));
    static_cast<void>(vd::parseFaceStyle(bytes));
    return 0;
}
