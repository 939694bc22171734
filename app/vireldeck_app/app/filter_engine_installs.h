// Start-up of the filter engine: the family runs bound under their filter ids, the pixel
// programs loaded, and stored smart-filter entries checked against the declarations.
#pragma once

#include "framework/values/json.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

void installFilterEngine();

// A stored filter entry's values in their canonical wire form, or none when the filter is
// unknown or the values do not check; mapHeld answers for the map pictures read with the entry,
// the map store for the rest.
std::optional<Json> checkStoredFilterValues(const std::string& specId, const Json& values,
                                            const std::function<bool(std::string_view digest)>& mapHeld);

}  // namespace vd
