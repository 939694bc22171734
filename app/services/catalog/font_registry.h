// Lookups over the catalog's font families. Reading it before the catalog has loaded is a fault
// of the caller and throws; callers that may run earlier check DesignCatalog::isLoaded first.
#pragma once

#include "services/catalog/font_family_meta.h"

#include <string>
#include <vector>

namespace vd {

class FontRegistry {
  public:
    // The catalog rows whose family is exactly `family` (case-sensitive), in catalog order.
    // Throws std::logic_error before the catalog has loaded.
    static std::vector<FontFamilyMeta> rowsForFamily(const std::string& family);
};

}  // namespace vd
