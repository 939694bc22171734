// The default file names of a Showcase export.
#pragma once

#include <QString>

#include <cstdint>
#include <string_view>

namespace vd {

// "<name> showcase" for the trimmed app name, "App icon showcase" when it is blank. Characters a
// file name cannot hold (\ / : * ? " < > |) are replaced as preset file names replace them.
QString showcaseExportBaseName(std::string_view appName);

// The playhead in seconds with two decimals and "s": 1234 ms gives "1.23s".
QString showcaseTimeSuffix(int64_t ms);

}  // namespace vd
