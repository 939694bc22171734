/*
 * Maps the content region to its stored name and back; the two functions must keep the same
 * spellings.
 */
#include "state/preferences/content_region.h"

namespace vd {

std::string_view contentRegionName(ContentRegion region) {
    switch (region) {
        case ContentRegion::vietnam:
            return "vietnam";
        case ContentRegion::international:
            return "international";
        case ContentRegion::automatic:
            break;
    }
    return "automatic";
}

// Exact match: "Vietnam" with a capital gives automatic, as an empty name does.
ContentRegion contentRegionFromName(std::string_view name) {
    if (name == "vietnam") return ContentRegion::vietnam;
    if (name == "international") return ContentRegion::international;
    return ContentRegion::automatic;
}

}  // namespace vd
