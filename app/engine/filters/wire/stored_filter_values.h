// The check a stored smart-filter entry's values pass when a project is read: the filter must be
// declared, and its values must decode; what is kept is their canonical wire form.
#pragma once

#include "framework/values/json.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

// The values in their canonical wire form, or none when the filter is unknown or the values do
// not check. mapHeld answers for the map pictures read with the entry, the map store for the rest.
std::optional<Json> checkStoredFilterValues(const std::string& specId, const Json& values,
                                            const std::function<bool(std::string_view digest)>& mapHeld);

}  // namespace vd
