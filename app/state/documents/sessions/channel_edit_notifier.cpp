/*
 * Compares the alpha channels before and after a document change and, if they differ, looks for
 * the edited channel among the new ones. An upright match keeps the session; otherwise the state
 * is cleared first, then the strokes are dropped and the earlier tool is set.
 */
#include "state/documents/sessions/channel_edit_notifier.h"

#include "state/documents/document/editor_document_notifier.h"

#include <cmath>

namespace vd {

const NotifierProvider<ChannelEditNotifier> channelEditProvider;

namespace {

// Bounds both the skew and the scale, so a collapsed axis fails too. A half turn has no skew but
// gives m[0][0] = -1, and is rejected.
constexpr double kUprightTolerance = 0.000001;

LiveMaskStrokeDropper& installedDropper() {
    static LiveMaskStrokeDropper dropper;
    return dropper;
}

// No skew and positive scale on both axes: rotated or mirrored placements are not upright.
bool isUpright(const glm::dmat4& m) {
    // glm indexes [column][row].
    return std::abs(m[1][0]) < kUprightTolerance && std::abs(m[0][1]) < kUprightTolerance &&
           m[0][0] > kUprightTolerance && m[1][1] > kUprightTolerance;
}

}  // namespace

void setLiveMaskStrokeDropper(LiveMaskStrokeDropper dropper) {
    installedDropper() = std::move(dropper);
}

std::optional<ChannelEditSession> ChannelEditNotifier::build(Ref& ref) {
    ref.listen(editorDocumentProvider, [this](const EditorDocumentState& previous, const EditorDocumentState& next) {
        if (previous.alphaChannels == next.alphaChannels) return;
        // A copy, since the channel id and the tool are still needed after the state is cleared.
        const auto session = state();
        if (!session) return;
        for (const auto& channel : next.alphaChannels)
            if (channel->id() == session->channelId && isUpright(channel->placement())) return;
        setState(std::nullopt);
        if (const auto& drop = installedDropper()) drop("__channel__" + session->channelId);
        this->ref().notifier(toolProvider).setToolType(session->previousTool);
    });
    return std::nullopt;
}

}  // namespace vd
