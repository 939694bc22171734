/*
 * Switches the active tool and records it as the last one used in its rail slot. A switch passes
 * through ToolNotifier::setToolType, which first consults the studio canvas lock, then replaces
 * the tool state, then updates the rail memory and, for the slice tools, the crop mode.
 */
#include "state/documents/tools/tool_state.h"

#include "framework/values/hash_combine.h"
#include "state/documents/studio_frame/studio_frame_state.h"

#include <array>

namespace vd {

const NotifierProvider<ToolNotifier> toolProvider;
const NotifierProvider<RailStackSelectionNotifier> railStackSelectionProvider;
const NotifierProvider<CropToolModeNotifier> cropToolModeProvider;
const NotifierProvider<InteractionPhaseNotifier> interactionPhaseProvider;

std::string toString(ToolType type) {
    // Indexed by the enum's value, so the names must stay in the order of ToolType and the array
    // size must grow with it.
    static constexpr std::array<const char*, 10> names = {"select", "crop", "slice",   "sliceSelect", "paintBrush",
                                                          "pencil", "draw", "aiBrush", "pathSelect",  "directSelect"};
    return std::string("ToolType.") + names[static_cast<size_t>(type)];
}

std::string toString(InteractionPhase phase) {
    return phase == InteractionPhase::idle ? "InteractionPhase.idle" : "InteractionPhase.gesture";
}

std::optional<ToolType> railSlotOf(ToolType type) {
    switch (type) {
        case ToolType::pencil:
        case ToolType::draw:
        case ToolType::aiBrush:
        case ToolType::paintBrush:
            return ToolType::paintBrush;
        case ToolType::slice:
        case ToolType::sliceSelect:
        case ToolType::crop:
            return ToolType::crop;
        case ToolType::directSelect:
        case ToolType::pathSelect:
            return ToolType::pathSelect;
        case ToolType::select:
            // Select shares no slot, so it falls out to the empty result and noteSlot remembers
            // nothing for it.
            break;
    }
    return std::nullopt;
}

size_t ToolState::hash() const {
    size_t seed = static_cast<size_t>(toolType);
    seed = hashCombine(seed, variant ? std::hash<std::string>{}(*variant) + 1 : 0);
    return hashCombine(seed, previousToolType ? static_cast<size_t>(*previousToolType) + 1 : 0);
}

void ToolNotifier::setToolType(ToolType type) {
    if (type == state().toolType) return;
    const bool ownsCanvasSize = type == ToolType::crop || type == ToolType::slice || type == ToolType::sliceSelect;
    // The lock is read only for tools that own the canvas size; a refusal leaves the tool, the
    // previous tool and the rail memory untouched.
    if (ownsCanvasSize && ref().read(studioCanvasSizeLockedProvider)) return;
    // The old tool is read while the new state is built, before it is replaced. Going from select
    // to slice gives slice with select as previous, and the crop slot then remembers slice.
    setState(ToolState{type, std::nullopt, state().toolType});
    noteSlot(type);
}

void ToolNotifier::noteSlot(ToolType type) {
    const auto slot = railSlotOf(type);
    if (!slot) return;
    ref().notifier(railStackSelectionProvider).remember(*slot, type);
    if (type == ToolType::slice || type == ToolType::sliceSelect)
        ref().notifier(cropToolModeProvider).setMode(CropToolMode::rectangular);
}

void RailStackSelectionNotifier::remember(ToolType slot, ToolType tool) {
    const auto found = state().find(slot);
    // An unchanged entry returns early, which avoids copying the map and setting an equal state.
    if (found != state().end() && found->second == tool) return;
    auto next = state();
    next[slot] = tool;
    setState(std::move(next));
}

}  // namespace vd
