// One Showcase edit: sets the studio's Showcase to `after`, and back to `before` on undo.
#pragma once

#include "commands/history/command.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <string>

namespace vd {

class SetShowcaseTimelineCommand : public Command {
  public:
    SetShowcaseTimelineCommand(ShowcaseTimeline before, ShowcaseTimeline after, std::string label)
        : _before(std::move(before)), _after(std::move(after)), _label(std::move(label)) {}

    void execute(const CommandContext& context) override;
    void undo(const CommandContext& context) override;
    std::string label() const override { return _label; }
    std::string analyticsName() const override { return "SetShowcaseTimelineCommand"; }
    int64_t retainedBytes() const override;

    const ShowcaseTimeline& before() const { return _before; }
    const ShowcaseTimeline& after() const { return _after; }

  private:
    ShowcaseTimeline _before;
    ShowcaseTimeline _after;
    std::string _label;
};

}  // namespace vd
