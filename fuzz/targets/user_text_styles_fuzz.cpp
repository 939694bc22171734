// The user's text style library file, whatever it holds: reading keeps each id once and every
// kept preset writes JSON that reads back equal.
#include "framework/values/json_nesting.h"
#include "services/text_combos/user_text_style_library.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!vd::jsonNestingWithin(text, 64)) return 0;
    const vd::Json library = vd::Json::parse(text, nullptr, false);
    if (library.is_discarded()) return 0;
    std::set<std::string> ids;
    for (const vd::TextStylePreset& preset : vd::UserTextStyleLibrary::parse(library)) {
        if (!ids.insert(preset.id).second) __builtin_trap();
        if (vd::TextStylePreset::fromJson(preset.toJson()) != preset) __builtin_trap();
    }
    return 0;
}
