// The session operations the editor history's hooks call, in plain types, so that the editor
// runtime can reach them without this module's headers.
#pragma once

#include "framework/providers/providers.h"

#include <functional>
#include <optional>
#include <string>

namespace vd {

struct SessionHistoryCalls {
    // "none", "content" or "all"; none when no session is active.
    std::function<std::optional<std::string>(const std::string& pageId)> pageLockName;
    std::function<std::optional<std::string>()> activePageId;
    std::function<void(const std::string& pageId)> focusPageForHistory;
    std::function<void()> commitActiveFloatingSelection;
    std::function<void()> commitLiquifySession;
    std::function<void()> cancelMaskRefineSession;
    // Ends the AppIcon reimagine session (its preview first) and closes the AI panel.
    std::function<void()> cancelAppIconReimagineSession;
};

SessionHistoryCalls sessionHistoryCalls(ProviderContainer& container);

}  // namespace vd
