// Kept apart from the session tests: the bridge carries the editor runtime's command context.
#include "state/edit_gate/editor_command_bridge.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(EditorCommandBridge, ToolsAreToldTheEditorIsNotReadyUntilTheRuntimePublishes) {
    ProviderContainer container;
    auto refusal = editorCommandBridgeOrRefusal(container);
    ASSERT_TRUE(std::holds_alternative<std::string>(refusal));
    EXPECT_EQ(std::get<std::string>(refusal), "the editor is not ready");

    CommandContext context;
    // Compared by identity only, never followed.
    context.pages = reinterpret_cast<ProjectPagesController*>(&container);
    container.notifier(editorCommandBridgeProvider).publish(context);
    auto bridge = editorCommandBridgeOrRefusal(container);
    ASSERT_TRUE(std::holds_alternative<EditorCommandBridge>(bridge));
    EXPECT_EQ(std::get<EditorCommandBridge>(bridge).commandContext, context);
}

}  // namespace
}  // namespace vd
