// The editor's tool choice: the active tool, the one before it, the tool last used in each
// stacked rail slot, the crop tool's mode and the phase of a pointer gesture on the canvas.
#pragma once

#include "framework/providers/providers.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vd {

enum class ToolType { select, crop, slice, sliceSelect, paintBrush, pencil, draw, aiBrush, pathSelect, directSelect };

// "ToolType.select".
std::string toString(ToolType type);
// The rail slot a tool is remembered in; none for tools outside the stacked slots.
std::optional<ToolType> railSlotOf(ToolType type);

struct ToolState {
    ToolType toolType = ToolType::select;
    // Reserved for the tool's own sub-mode; not set by the document holders.
    std::optional<std::string> variant{};
    std::optional<ToolType> previousToolType{};

    bool operator==(const ToolState& other) const = default;
    size_t hash() const;
};

// A tool of the rail, made by the editor runtime.
class EditorTool;

class ToolNotifier : public Notifier<ToolState> {
  public:
    ToolState build(Ref&) override { return {}; }

    // Nothing for the active tool, nor for crop, slice and slice-select while a studio owns the
    // canvas size; otherwise makes it active and remembers it in its rail slot.
    void setToolType(ToolType type);

    const std::map<ToolType, std::shared_ptr<EditorTool>>& registry() const { return _registry; }

  private:
    void noteSlot(ToolType type);

    std::map<ToolType, std::shared_ptr<EditorTool>> _registry;
};

class RailStackSelectionNotifier : public Notifier<std::map<ToolType, ToolType>> {
  public:
    std::map<ToolType, ToolType> build(Ref&) override { return {}; }
    void remember(ToolType slot, ToolType tool);
};

enum class CropToolMode { rectangular };

class CropToolModeNotifier : public Notifier<CropToolMode> {
  public:
    CropToolMode build(Ref&) override { return CropToolMode::rectangular; }
    void setMode(CropToolMode mode) {
        if (mode != state()) setState(mode);
    }
};

// idle while no pointer gesture runs on the canvas.
enum class InteractionPhase { idle, gesture };

std::string toString(InteractionPhase phase);

class InteractionPhaseNotifier : public Notifier<InteractionPhase> {
  public:
    InteractionPhase build(Ref&) override { return InteractionPhase::idle; }
    void reset() { setState(InteractionPhase::idle); }
};

extern const NotifierProvider<ToolNotifier> toolProvider;
extern const NotifierProvider<RailStackSelectionNotifier> railStackSelectionProvider;
extern const NotifierProvider<CropToolModeNotifier> cropToolModeProvider;
extern const NotifierProvider<InteractionPhaseNotifier> interactionPhaseProvider;

}  // namespace vd
