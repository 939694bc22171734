// A typeface role of a style (family, weight, case, spacing), as brand records carry it.
#pragma once

#include "framework/values/json.h"

#include <optional>
#include <string>

namespace vd {

struct StyleFontRole {
    std::string family;
    std::optional<int> weight{};
    std::optional<bool> uppercase{};
    std::optional<double> letterSpacing{};

    bool operator==(const StyleFontRole& other) const = default;
    // {"family"}, then "weight", "uppercase" and "letterSpacing" when set.
    Json toJson() const;
};

}  // namespace vd
