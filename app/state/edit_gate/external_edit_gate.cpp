#include "state/edit_gate/external_edit_gate.h"

#include "services/export/state/showcase_export_notifier.h"
#include "services/mcp/lifecycle/mcp_server_notifier.h"
#include "state/documents/sessions/edit_session_holders.h"
#include "state/documents/tools/tool_state.h"
#include "state/sessions/document_session_manager.h"

namespace vd {

bool hasInFlightAiWork(ProviderContainer& container) {
    return container.read(aiActionStateProvider).running ||
           container.read(expandFillProvider).phase == ExpandFillPhase::generating;
}

bool isOwnAiRun(ProviderContainer& container, const std::optional<AiActionLease>& lease) {
    return lease && container.notifier(aiActionStateProvider).isCurrent(*lease) &&
           container.read(expandFillProvider).phase != ExpandFillPhase::generating;
}

std::optional<std::string> externalEditBlocked(ProviderContainer& container,
                                               const std::optional<AiActionLease>& ownLease, bool requireDocument) {
    auto& sessions = container.notifier(documentSessionManagerProvider);
    if (requireDocument && !sessions.activeSessionId()) return "no document is open";
    if (container.read(interactionPhaseProvider) != InteractionPhase::idle)
        return "the user is mid-gesture on the canvas";
    if (hasInFlightAiWork(container) && !isOwnAiRun(container, ownLease)) return "an AI generation is running";
    const auto& services = container.read(sessionServicesProvider);
    if (services.hasPendingBakes && services.hasPendingBakes()) return "a brush stroke is still encoding";
    if (container.notifier(selectionDeformLiftProvider).isOpen()) return "a selection deform lift is open";
    if (sessions.hasActivePreviewSession()) return "an edit session is open on the canvas";
    return std::nullopt;
}

std::optional<std::string> projectReplaceBlocked(ProviderContainer& container) {
    // The same words the render tool answers with while an export runs.
    if (container.read(showcaseExportProvider).phase != ShowcaseExportPhase::idle)
        return "a Showcase export is already running";
    return std::nullopt;
}

Override mcpEditGateOverride() {
    return mcpEditGateProvider.overrideWith([](Ref& ref) -> McpEditGate {
        auto* container = &ref.container();
        return [container](bool requireDocument) {
            return externalEditBlocked(*container, std::nullopt, requireDocument);
        };
    });
}

}  // namespace vd
