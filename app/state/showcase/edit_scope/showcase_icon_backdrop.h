// The backdrop colour a new Showcase takes from the app icon.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/provider_container.h"

#include <chrono>
#include <cstdint>

namespace vd {

inline constexpr uint32_t kShowcaseFallbackBackdrop = 0xFFE8E4DCu;

// From a 128 px rendering of the design; the fallback when nothing renders or rendering fails.
// Never fails.
Task<uint32_t> showcaseIconBackdrop(ProviderContainer& providers);

// The same, bounded: a design whose icon takes minutes to draw gives the fallback after wait, as
// a Showcase's wait for its icon is bounded, instead of holding the starter that long.
Task<uint32_t> showcaseIconBackdropWithin(ProviderContainer& providers, std::chrono::milliseconds wait);

}  // namespace vd
