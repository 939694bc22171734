/*
 * Builds a text role's font from loosely typed JSON. Only the family is required; an unusable
 * optional member is left out and does not reject the role.
 */
#include "services/catalog/catalog_font_role.h"

#include "services/catalog/catalog_read.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace vd {
namespace {

// Drops the fraction before checking the range and step: 700.9 gives 700, while 650 leaves a
// remainder of 50 and gives none.
std::optional<int> standardWeight(const Json& value) {
    const std::optional<double> number = catalogDouble(value);
    if (!number) return std::nullopt;
    const double whole = std::trunc(*number);
    if (whole < 100 || whole > 900 || std::fmod(whole, 100.0) != 0.0) return std::nullopt;
    return static_cast<int>(whole);
}

}  // namespace

std::optional<StyleFontRole> readCatalogFontRole(const Json& value) {
    std::optional<std::string> family = catalogString(catalogMember(value, "family"));
    if (!value.is_object() || !family) return std::nullopt;
    StyleFontRole role{std::move(*family)};
    role.weight = standardWeight(catalogMember(value, "weight"));
    const Json& uppercase = catalogMember(value, "uppercase");
    // Anything but a boolean leaves the value that the role was constructed with.
    if (uppercase.is_boolean()) role.uppercase = uppercase.get<bool>();
    role.letterSpacing = catalogDouble(catalogMember(value, "letterSpacing"));
    return role;
}

}  // namespace vd
