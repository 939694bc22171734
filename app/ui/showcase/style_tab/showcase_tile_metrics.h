// The spacing the Style tab's tile grids share: the gap between tiles and the name line under each.
#pragma once

namespace vd {

inline constexpr int kShowcaseTileGap = 8;
inline constexpr int kShowcaseTileNameGap = 4;
inline constexpr int kShowcaseTileNameHeight = 16;

}  // namespace vd
