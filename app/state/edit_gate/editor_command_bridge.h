// The holder through which outside tools reach the editor: once the editor runtime exists it
// publishes a bridge carrying its command context, and tools execute, undo and redo the active
// session's steps in that context. Before then they answer that the editor is not ready.
#pragma once

#include "commands/history/command_context.h"
#include "framework/providers/providers.h"

#include <optional>
#include <string>
#include <variant>

namespace vd {

struct EditorCommandBridge {
    CommandContext commandContext{};
    bool operator==(const EditorCommandBridge&) const = default;
};

class EditorCommandBridgeNotifier : public Notifier<std::optional<EditorCommandBridge>> {
  public:
    static constexpr const char* kNotReady = "the editor is not ready";

    std::optional<EditorCommandBridge> build(Ref&) override { return std::nullopt; }
    void publish(const CommandContext& context) { setState(EditorCommandBridge{context}); }
};

extern const NotifierProvider<EditorCommandBridgeNotifier> editorCommandBridgeProvider;

// The bridge, or the refusal a tool answers with before the editor runtime published one.
std::variant<EditorCommandBridge, std::string> editorCommandBridgeOrRefusal(ProviderContainer& container);

}  // namespace vd
