// What the two Showcase commands ask of the AppIcon studio controller: set the Showcase and
// the brief of its document. The controller implements it.
#pragma once

#include "services/showcase/timeline/showcase_timeline.h"

#include <memory>
#include <optional>

namespace vd {

// Defined by the AppIcon studio.
struct AppIconBrief;
using AppIconBriefPtr = std::shared_ptr<const AppIconBrief>;

class AppIconStudioEdits {
  public:
    virtual ~AppIconStudioEdits() = default;
    // None clears the Showcase.
    virtual void setShowcase(std::optional<ShowcaseTimeline> timeline) = 0;
    virtual void setBrief(const AppIconBrief& brief) = 0;
};

}  // namespace vd
