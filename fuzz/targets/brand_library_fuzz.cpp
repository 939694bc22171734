// The brand library file, whatever it holds: reading either refuses with the library's own
// error or gives kits that all have ids and write JSON that reads back equal.
#include "framework/values/json_nesting.h"
#include "services/brand/brand_kit_library.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!vd::jsonNestingWithin(text, 64)) return 0;
    const vd::Json value = vd::Json::parse(text, nullptr, false);
    if (value.is_discarded()) return 0;
    try {
        const auto [library, migrated] = vd::BrandKitLibrary::fromJson(value);
        for (const vd::BrandKit& kit : library.kits)
            if (kit.id.empty()) __builtin_trap();
        if (migrated && library.activeId != library.kits.front().id) __builtin_trap();
        if (vd::BrandKitLibrary::fromJson(library.toJson()).first != library) __builtin_trap();
    } catch (const vd::BrandFormatError&) {
    }
    return 0;
}
