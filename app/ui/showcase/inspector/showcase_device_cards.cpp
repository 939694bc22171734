#include "core/l10n/localized.h"
#include "ui/showcase/inspector/showcase_inspector_cards.h"
#include "ui/showcase/inspector/showcase_inspector_glyphs.h"

namespace vd {

ShowcaseTabbedCard showcaseDeviceCard(const ShowcaseInspectorBuild& build) {
    return build.card(localized("Device"), inspector_glyphs::deviceMobile, {}, ShowcaseInspectorCard::device);
}

ShowcaseTabbedCard showcasePoseCard(const ShowcaseInspectorBuild& build) {
    return build.card(localized("Device pose"), inspector_glyphs::cube, {}, ShowcaseInspectorCard::pose,
                      ShowcaseTrackId::device);
}

}  // namespace vd
