// The inspector's fixture (an inspector under an edit scope, the shipped catalog) with the Style
// tab's cards wired in, and a starter Showcase.
#pragma once

#include "services/showcase/editing/showcase_timeline_edits.h"
#include "services/showcase/library/showcase_starter.h"
#include "ui/showcase/inspector/inspector_fixture.h"

#include <string>

namespace vd::testing {

inline ShowcaseTimeline starterOn(const std::string& device = "phone_island") {
    return showcaseStarterTimeline(0xFFE8E4DCu, device, ShowcasePoseKey{}, 1.0);
}

}  // namespace vd::testing
