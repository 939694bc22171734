/*
 * Gives callers either the command bridge or the kNotReady text, so an absent bridge arrives as a
 * refusal message to report.
 */
#include "state/edit_gate/editor_command_bridge.h"

namespace vd {

const NotifierProvider<EditorCommandBridgeNotifier> editorCommandBridgeProvider;

std::variant<EditorCommandBridge, std::string> editorCommandBridgeOrRefusal(ProviderContainer& container) {
    const auto& bridge = container.read(editorCommandBridgeProvider);
    if (!bridge) return std::string(EditorCommandBridgeNotifier::kNotReady);
    return *bridge;
}

}  // namespace vd
