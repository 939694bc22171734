#include "core/l10n/localized.h"
#include "ui/showcase/inspector/showcase_inspector_cards.h"
#include "ui/showcase/inspector/showcase_inspector_glyphs.h"

namespace vd {

ShowcaseTabbedCard showcaseVideoCard(const ShowcaseInspectorBuild& build) {
    return build.card(localized("Video"), inspector_glyphs::filmStrip, {}, ShowcaseInspectorCard::video);
}

}  // namespace vd
