// The identifier of the active document session, as the document sessions publish it; none
// when no document is open. The document sessions override this provider.
#pragma once

#include "framework/providers/providers.h"

#include <optional>
#include <string>

namespace vd {

extern const Provider<std::optional<std::string>> activeDocumentSessionIdProvider;

}  // namespace vd
