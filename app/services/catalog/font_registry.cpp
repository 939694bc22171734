/*
 * Finds the font rows of one family by scanning the loaded design catalog, and refuses to run
 * before it has loaded.
 */
#include "services/catalog/font_registry.h"

#include "services/catalog/design_catalog.h"

#include <stdexcept>

namespace vd {
namespace {

void requireLoaded() {
    if (!DesignCatalog::isLoaded())
        throw std::logic_error(
            "FontRegistry read before the design catalog loaded. main() awaits DesignCatalog.ensureLoaded(); a test "
            "calls loadDesignCatalogForTest() in setUp.");
}

}  // namespace

// Copies each matching row, since several rows may share a family; an unknown family gives an
// empty list.
std::vector<FontFamilyMeta> FontRegistry::rowsForFamily(const std::string& family) {
    requireLoaded();
    std::vector<FontFamilyMeta> rows;
    for (const FontFamilyMeta& row : DesignCatalog::fonts())
        if (row.family == family) rows.push_back(row);
    return rows;
}

}  // namespace vd
