// Fill styles as stored in layer JSON: wrong types may throw, nothing else may go wrong.
#include "core/fill/fill_style.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vd::Json json = vd::Json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    try {
        const vd::FillStyle fill = vd::FillStyle::fromJson(json);
        (void)vd::FillStyle::fromJson(fill.toJson());
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
