// The user look library file, whatever it holds: reading keeps user looks only, each id once,
// and every kept look writes JSON that reads back to the same JSON.
#include "framework/values/json_nesting.h"
#include "engine/develop_preset/user_look_library.h"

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
    for (const vd::DevelopPreset& look : vd::UserLookLibrary::parse(library)) {
        if (!look.id.starts_with("ulook_") || !ids.insert(look.id).second) __builtin_trap();
        const vd::Json written = look.toJson();
        const std::optional<vd::DevelopPreset> again = vd::DevelopPreset::fromJson(written);
        if (!again || again->toJson() != written) __builtin_trap();
    }
    return 0;
}
