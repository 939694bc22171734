// The user LUT index read from the data folder: whatever the file holds, reading it keeps only
// entries whose ids are safe file names, each once.
#include "framework/values/json_nesting.h"
#include "engine/image/lut/user_lut_library.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!vd::jsonNestingWithin(text, 64)) return 0;
    const vd::Json index = vd::Json::parse(text, nullptr, false);
    if (index.is_discarded()) return 0;
    std::set<std::string> seen;
    for (const vd::UserLut& lut : vd::UserLutLibrary::parseIndex(index)) {
        if (!vd::UserLutLibrary::isUserLut(lut.id)) __builtin_trap();
        if (!seen.insert(lut.id).second) __builtin_trap();
    }
    return 0;
}
