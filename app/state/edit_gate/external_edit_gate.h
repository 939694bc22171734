// Whether an edit from outside the window (an agent's tool) may change the open project now:
// none to go ahead, or a short reason the tool hands back as its refusal. The gate only reads.
#pragma once

#include "framework/providers/providers.h"
#include "state/studio/ai_action_state.h"

#include <optional>
#include <string>

namespace vd {

// An AI action is running, or expand-fill is generating.
bool hasInFlightAiWork(ProviderContainer& container);
// The lease belongs to the AI run in progress, and expand-fill is not generating.
bool isOwnAiRun(ProviderContainer& container, const std::optional<AiActionLease>& lease);

std::optional<std::string> externalEditBlocked(ProviderContainer& container,
                                               const std::optional<AiActionLease>& ownLease = std::nullopt,
                                               bool requireDocument = true);

// Why the open project cannot be replaced from outside now (another opened over it, a new one made):
// a Showcase export draws its frames from the open project's scene until it ends. None when it can.
std::optional<std::string> projectReplaceBlocked(ProviderContainer& container);

// Gives the tool server this gate in place of its stand-in.
Override mcpEditGateOverride();

}  // namespace vd
