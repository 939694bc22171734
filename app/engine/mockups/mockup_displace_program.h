// The pixel program "shaders/mockup_displace.frag": inside the map's rectangle each pixel takes
// the source from where the map points (red across, green down, 0.5 still), scaled by the
// strength in source pixels; outside it the source is copied.
#pragma once

namespace vd {

struct FragmentProgram;

inline constexpr const char* kMockupDisplaceProgram = "shaders/mockup_displace.frag";

// Uniforms: source width and height, the map rectangle's left, top, width and height (source
// pixels), the map picture's width and height, the strength. Samplers: the source, the map.
FragmentProgram mockupDisplaceProgram();

}  // namespace vd
