#include "services/export/state/showcase_export_kinds.h"

namespace vd {

int shortEdgeOf(ShowcaseExportResolution resolution) {
    return resolution == ShowcaseExportResolution::p4k ? 2160 : 1080;
}

std::string_view wireNameOf(ShowcaseExportResolution resolution) {
    return resolution == ShowcaseExportResolution::p4k ? "4k" : "1080p";
}

ShowcaseExportResolution showcaseExportResolutionFromWire(std::string_view text) {
    for (const ShowcaseExportResolution value : {ShowcaseExportResolution::p1080, ShowcaseExportResolution::p4k}) {
        if (wireNameOf(value) == text) return value;
    }
    return ShowcaseExportResolution::p1080;
}

}  // namespace vd
