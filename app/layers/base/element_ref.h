// A reference from a layer to the catalogue element it was made from.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vd {

struct ElementRef {
    std::string id;
    int64_t rev = 1;

    bool operator==(const ElementRef& other) const = default;
    size_t hash() const;
    // "ElementRef(<id>, rev <rev>)".
    std::string toString() const;

    Json toJson() const;
    // From any value: a map whose "id" is a non-empty string gives a reference, its "rev" a
    // number truncated toward zero (1 when not a number); anything else gives none.
    static std::optional<ElementRef> fromJson(const Json& value);
};

}  // namespace vd
