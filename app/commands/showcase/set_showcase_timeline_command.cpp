#include "commands/showcase/set_showcase_timeline_command.h"

#include "commands/history/command_context.h"
#include "commands/showcase/app_icon_studio_edits.h"

namespace vd {

namespace {

template <typename Track>
int64_t trackBytes(const Track& track) {
    return static_cast<int64_t>(track.size() * sizeof(typename Track::value_type));
}

// The timeline's own footprint and its keyframes; the tracks hold small fixed-size keys.
int64_t timelineBytes(const ShowcaseTimeline& timeline) {
    int64_t bytes = static_cast<int64_t>(sizeof(ShowcaseTimeline));
    bytes += trackBytes(timeline.orbit);
    bytes += trackBytes(timeline.free);
    bytes += trackBytes(timeline.lens);
    bytes += trackBytes(timeline.device);
    bytes += trackBytes(timeline.icon);
    bytes += trackBytes(timeline.backdrop);
    bytes += trackBytes(timeline.fold);
    bytes += trackBytes(timeline.blur);
    return bytes;
}

}  // namespace

void SetShowcaseTimelineCommand::execute(const CommandContext& context) {
    if (context.appIconStudio) context.appIconStudio->setShowcase(*_after);
}

void SetShowcaseTimelineCommand::undo(const CommandContext& context) {
    if (context.appIconStudio) context.appIconStudio->setShowcase(*_before);
}

int64_t SetShowcaseTimelineCommand::retainedBytes() const {
    // A timeline shared with the next or the last step is counted by both: the budget errs on the safe side.
    return static_cast<int64_t>(sizeof(*this) + _label.capacity()) + timelineBytes(*_before) + timelineBytes(*_after);
}

}  // namespace vd
