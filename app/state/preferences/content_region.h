// Which region's content the editor offers.
#pragma once

#include <string_view>

namespace vd {

enum class ContentRegion { automatic, vietnam, international };

std::string_view contentRegionName(ContentRegion region);
// The region of that name; automatic for any other text.
ContentRegion contentRegionFromName(std::string_view name);

}  // namespace vd
