// The user contour library file, whatever it holds: ids begin "user:", each once, every curve
// carries its user id and reads back from its JSON to the same written curve.
#include "framework/values/json_nesting.h"
#include "engine/contour/user_contour_library.h"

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
    for (const vd::UserContour& contour : vd::UserContourLibrary::parse(library)) {
        if (!contour.id.starts_with("user:") || !ids.insert(contour.id).second) __builtin_trap();
        if (contour.contour.id() != contour.id) __builtin_trap();
        const std::optional<vd::UserContour> again = vd::UserContour::fromJson(contour.toJson());
        // Compared as written: a corner flag read on an end point has no effect and is not written.
        if (!again || again->contour.toJson() != contour.contour.toJson()) __builtin_trap();
    }
    return 0;
}
