// SVG path data from project files and templates: the reader must stop cleanly on anything.
#include "core/geometry/svg_path.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const QPainterPath path = vd::parseSvgPath(text);
    (void)path.boundingRect();
    return 0;
}
