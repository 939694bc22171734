/*
 * Turns a lane id or a key value into its type text by indexing a fixed name table with the enum
 * value or the variant index.
 */
#include "services/showcase/editing/showcase_track_id.h"

namespace vd {

std::string showcaseTrackIdText(ShowcaseTrackId track) {
    static constexpr std::array<std::string_view, 7> kNames = {"camera",   "lens", "device", "icon",
                                                               "backdrop", "fold", "blur"};
    return "ShowcaseTrackId." + std::string(kNames[static_cast<size_t>(track)]);
}

std::string_view showcaseKeyTypeName(const ShowcaseKeyValue& value) {
    // Must follow the order of the ShowcaseKeyValue alternatives, since index() picks the name.
    static constexpr std::array<std::string_view, 8> kNames = {
        "ShowcaseOrbitKey", "ShowcaseFreeKey",     "ShowcaseLensKey", "ShowcasePoseKey",
        "ShowcaseIconKey",  "ShowcaseBackdropKey", "ShowcaseFoldKey", "ShowcaseBlurKey"};
    return kNames[value.index()];
}

}  // namespace vd
