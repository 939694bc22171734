// What the workspace holders read of the document sessions and of the AppIcon studio, each a
// provider of an identifier. They answer none here; the session list and the studio provide
// the real values by overriding them in the application's container.
#pragma once

#include "framework/providers/providers.h"

#include <optional>
#include <string>

namespace vd {

// The identifier of the active document session.
extern const Provider<std::optional<std::string>> activeDocumentSessionIdProvider;
// The identifier of the active page of the active session.
extern const Provider<std::optional<std::string>> activePageIdProvider;
// The document session the AppIcon studio is active on (its own document identifier while active).
extern const Provider<std::optional<std::string>> appIconStudioActiveDocumentProvider;

}  // namespace vd
