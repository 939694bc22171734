// The references a save collects from layer JSON: only well-formed ones, however deep the input.
#include "framework/values/json_nesting.h"
#include "engine/patterns/pattern_ref.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!vd::jsonNestingWithin(text, 1000)) return 0;
    const vd::Json json = vd::Json::parse(text, nullptr, false);
    if (json.is_discarded()) return 0;
    std::set<std::string> refs;
    vd::collectUserPatternRefs(json, refs);
    for (const std::string& ref : refs)
        if (!vd::isUserPatternRef(ref)) std::abort();
    return 0;
}
