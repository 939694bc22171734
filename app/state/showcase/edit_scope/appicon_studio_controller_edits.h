// The Showcase commands' view of the AppIcon studio controller: what a command context carries
// so that Showcase and brief steps reach the studio value.
#pragma once

#include "commands/showcase/app_icon_studio_edits.h"
#include "state/studio/appicon_studio_controller.h"

namespace vd {

class AppIconStudioControllerEdits : public AppIconStudioEdits {
  public:
    // The controller must outlive this object.
    explicit AppIconStudioControllerEdits(AppIconStudioController& controller) : _controller(controller) {}
    void setShowcase(std::optional<ShowcaseTimeline> timeline) override {
        _controller.setShowcase(std::move(timeline));
    }
    void setBrief(const AppIconBrief& brief) override { _controller.setBrief(brief); }

  private:
    AppIconStudioController& _controller;
};

}  // namespace vd
