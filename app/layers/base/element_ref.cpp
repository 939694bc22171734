/*
 * Hashes, prints and stores a catalogue reference, and reads it back leniently: a bad id rejects
 * the whole reference, while a bad revision only falls back to 1.
 */
#include "layers/base/element_ref.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>

namespace vd {

size_t ElementRef::hash() const {
    return hashCombine(std::hash<std::string>{}(id), std::hash<int64_t>{}(rev));
}

std::string ElementRef::toString() const {
    return "ElementRef(" + id + ", rev " + std::to_string(rev) + ")";
}

Json ElementRef::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["rev"] = rev;
    return json;
}

std::optional<ElementRef> ElementRef::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto id = value.find("id");
    if (id == value.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) return std::nullopt;
    ElementRef ref{id->get<std::string>(), 1};
    const auto rev = value.find("rev");
    // Signed integers are copied exactly. nlohmann also reports unsigned values as integers, so
    // those are sent to the range-checked branch below with the fractions.
    if (rev != value.end() && rev->is_number_integer() && !rev->is_number_unsigned()) {
        ref.rev = rev->get<int64_t>();
    } else if (rev != value.end() && rev->is_number()) {
        // Outside the 64-bit range a revision is not a number the catalogue can have made.
        const double number = rev->get<double>();
        // Casting a double beyond the int64_t range is undefined, hence a limit just under 2^63.
        // 2.9 becomes 2 and -2.9 becomes -2.
        if (std::isfinite(number) && std::abs(number) < 9.2e18) ref.rev = static_cast<int64_t>(std::trunc(number));
    }
    return ref;
}

}  // namespace vd
