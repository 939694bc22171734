// Where a font family can come from: shipped with the application, installed into it, offered by
// the host, only listed in the design catalog, or nowhere.
#pragma once

#include <set>
#include <string>

namespace vd {

enum class FontAvailability { bundled, installed, system, downloadable, unavailable };

// "FontAvailability." and the value's name.
std::string fontAvailabilityText(FontAvailability availability);

// The first that holds: empty name, a catalog row shipped with the application, an installed
// family, a host family (`systemFamilies` holds lower-cased names; pass an empty set without a
// list), any other catalog row. The catalog matches the name exactly and counts as empty until
// it has loaded; the installed families and the host's ignore letter case.
FontAvailability fontAvailabilityOf(const std::string& family, const std::set<std::string>& systemFamilies);

}  // namespace vd
