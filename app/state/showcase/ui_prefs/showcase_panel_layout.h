// What the Showcase screen makes of the stored choices: the timeline panel's height and where
// fold snapping lands a dragged fold angle.
#pragma once

#include <optional>

namespace vd {

inline constexpr double kShowcaseTimelineBaseHeight = 264;
inline constexpr double kShowcaseTimelineExtraRow = 36;
inline constexpr double kShowcaseTimelineMinHeight = 120;
inline constexpr double kShowcaseTimelineReserve = 204;  // kept for the viewport above the panel
inline constexpr double kShowcaseFoldSnapRange = 15;     // degrees

// The default grows by a row for the fold track and one for the region blur track.
double showcaseTimelineDefaultHeight(bool folds, bool regionBlur);
// The stored height (else the default) clamped to 120 .. max(120, available − 204).
double showcaseTimelinePanelHeight(std::optional<double> stored, bool folds, bool regionBlur, double available);

// With snapping on: 15° or less lands on 0 (closed), within 15° of the open angle on it.
double showcaseSnapFoldAngle(double angleDeg, double openAngleDeg);

}  // namespace vd
