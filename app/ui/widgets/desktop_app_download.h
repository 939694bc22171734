// Opens the maker's desktop download page in the default browser.
#pragma once

#include <QString>

namespace vd {

// The page under siteAddress (an https address from the settings); anything else is refused.
// A failure is logged, never shown.
void openDesktopAppDownload(const QString& siteAddress);

}  // namespace vd
