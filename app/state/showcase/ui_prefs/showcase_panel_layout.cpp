/*
 * Turns stored or dragged values into ones the screen can use. A panel height comes from the
 * stored value or the default, then is fitted to the room available; fold snapping is a separate
 * calculation on its own inputs.
 */
#include "state/showcase/ui_prefs/showcase_panel_layout.h"

#include <algorithm>
#include <cmath>

namespace vd {

double showcaseTimelineDefaultHeight(bool folds, bool regionBlur) {
    return kShowcaseTimelineBaseHeight + (folds ? kShowcaseTimelineExtraRow : 0) +
           (regionBlur ? kShowcaseTimelineExtraRow : 0);
}

double showcaseTimelinePanelHeight(std::optional<double> stored, bool folds, bool regionBlur, double available) {
    const double wanted = stored && std::isfinite(*stored) ? *stored : showcaseTimelineDefaultHeight(folds, regionBlur);
    const double room = std::isfinite(available) ? available - kShowcaseTimelineReserve : kShowcaseTimelineMinHeight;
    // The inner max keeps the upper bound at or above the lower one, as std::clamp requires. With
    // 500 available the room is 296, so a wanted 336 becomes 296.
    return std::clamp(wanted, kShowcaseTimelineMinHeight, std::max(kShowcaseTimelineMinHeight, room));
}

double showcaseSnapFoldAngle(double angleDeg, double openAngleDeg) {
    // Closed is tested first, so it wins when both ranges overlap: 12 with an open angle of 20
    // gives 0.
    if (angleDeg <= kShowcaseFoldSnapRange) return 0;
    if (std::abs(openAngleDeg - angleDeg) <= kShowcaseFoldSnapRange) return openAngleDeg;
    return angleDeg;
}

}  // namespace vd
