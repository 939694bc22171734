// One Showcase edit: sets the studio's Showcase to `after`, and back to `before` on undo.
#pragma once

#include "commands/history/command.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <memory>
#include <string>

namespace vd {

class SetShowcaseTimelineCommand : public Command {
  public:
    using Shared = std::shared_ptr<const ShowcaseTimeline>;

    SetShowcaseTimelineCommand(ShowcaseTimeline before, ShowcaseTimeline after, std::string label)
        : SetShowcaseTimelineCommand(std::make_shared<const ShowcaseTimeline>(std::move(before)),
                                     std::make_shared<const ShowcaseTimeline>(std::move(after)), std::move(label)) {}
    // Steps in a row may hold one timeline between them, one's after being the next one's before:
    // a long timeline is kept once, not twice, for each step.
    SetShowcaseTimelineCommand(Shared before, Shared after, std::string label)
        : _before(std::move(before)), _after(std::move(after)), _label(std::move(label)) {}

    void execute(const CommandContext& context) override;
    void undo(const CommandContext& context) override;
    std::string label() const override { return _label; }
    std::string analyticsName() const override { return "SetShowcaseTimelineCommand"; }
    int64_t retainedBytes() const override;

    const ShowcaseTimeline& before() const { return *_before; }
    const ShowcaseTimeline& after() const { return *_after; }
    const Shared& sharedAfter() const { return _after; }

  private:
    Shared _before;
    Shared _after;
    std::string _label;
};

}  // namespace vd
