#include "services/fonts/sources/font_availability.h"

#include "services/catalog/design_catalog.h"
#include "services/catalog/font_registry.h"
#include "services/fonts/sources/font_dependency.h"
#include "services/fonts/sources/font_family_key.h"
#include "services/fonts/sources/installed_font_registry.h"

namespace vd {

std::string fontAvailabilityText(FontAvailability availability) {
    switch (availability) {
        case FontAvailability::bundled:
            return "FontAvailability.bundled";
        case FontAvailability::installed:
            return "FontAvailability.installed";
        case FontAvailability::system:
            return "FontAvailability.system";
        case FontAvailability::downloadable:
            return "FontAvailability.downloadable";
        case FontAvailability::unavailable:
            break;
    }
    return "FontAvailability.unavailable";
}

FontAvailability fontAvailabilityOf(const std::string& family, const std::set<std::string>& systemFamilies) {
    if (family.empty()) return FontAvailability::unavailable;
    if (isBundledFamily(family)) return FontAvailability::bundled;
    if (InstalledFontRegistry::instance().isInstalled(family)) return FontAvailability::installed;
    if (systemFamilies.contains(fontFamilyKey(family))) return FontAvailability::system;
    if (DesignCatalog::isLoaded() && !FontRegistry::rowsForFamily(family).empty())
        return FontAvailability::downloadable;
    return FontAvailability::unavailable;
}

}  // namespace vd
