// The layer style library file, whatever it holds: each id once, and every kept preset writes
// JSON that reads back to the same JSON.
#include "framework/values/json_nesting.h"
#include "engine/style/layer_style_library.h"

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
    for (const vd::LayerStylePreset& preset : vd::LayerStyleLibrary::parse(library)) {
        if (!ids.insert(preset.id).second) __builtin_trap();
        const vd::Json written = preset.toJson();
        const std::optional<vd::LayerStylePreset> again = vd::LayerStylePreset::fromJson(written);
        if (!again || again->toJson() != written) __builtin_trap();
    }
    return 0;
}
