#include "core/l10n/localized.h"
#include "ui/showcase/inspector/showcase_inspector_cards.h"
#include "ui/showcase/inspector/showcase_inspector_glyphs.h"

namespace vd {

ShowcaseTabbedCard showcaseCameraCard(const ShowcaseInspectorBuild& build) {
    return build.card(localized("Camera"), inspector_glyphs::camera, {}, ShowcaseInspectorCard::camera,
                      ShowcaseTrackId::camera);
}

ShowcaseTabbedCard showcaseLensCard(const ShowcaseInspectorBuild& build) {
    return build.card(localized("Lens"), inspector_glyphs::aperture, {}, ShowcaseInspectorCard::lens,
                      ShowcaseTrackId::lens);
}

ShowcaseTabbedCard showcaseBlurRegionCard(const ShowcaseInspectorBuild& build) {
    return build.card(localized("Blur region"), inspector_glyphs::dropHalf, {}, ShowcaseInspectorCard::blurRegion,
                      ShowcaseTrackId::blur);
}

}  // namespace vd
