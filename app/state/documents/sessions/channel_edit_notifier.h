// Editing an alpha channel on the canvas. The session ends by itself when its channel is
// deleted or its placement stops being upright: the channel's live strokes are dropped and the
// tool active before the session comes back.
#pragma once

#include "framework/providers/providers.h"
#include "state/documents/tools/tool_state.h"

#include <functional>
#include <optional>
#include <string>

namespace vd {

struct ChannelEditSession {
    std::string channelId;
    ToolType previousTool = ToolType::select;
    bool operator==(const ChannelEditSession& other) const = default;
};

class ChannelEditNotifier : public Notifier<std::optional<ChannelEditSession>> {
  public:
    std::optional<ChannelEditSession> build(Ref& ref) override;
};

extern const NotifierProvider<ChannelEditNotifier> channelEditProvider;

// Drops the live mask strokes held under a key; installed by the editor runtime's stroke cache.
using LiveMaskStrokeDropper = std::function<void(const std::string& key)>;
void setLiveMaskStrokeDropper(LiveMaskStrokeDropper dropper);

}  // namespace vd
