// Built apart from the editor runtime's headers, which name their own command context.
#pragma once

#include "framework/providers/providers.h"

#include <memory>

namespace vd::test {

// A container with one open session of two pages: "p1" (active, unlocked) and "p2" (locked).
std::unique_ptr<ProviderContainer> containerWithLockedSecondPage();

}  // namespace vd::test
