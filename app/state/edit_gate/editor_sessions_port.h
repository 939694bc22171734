// The document sessions as the editor runtime's history hooks use them.
#pragma once

#include "editor/runtime/editor_runtime.h"
#include "framework/providers/providers.h"

#include <memory>

namespace vd {

std::unique_ptr<EditorSessionsPort> makeEditorSessionsPort(ProviderContainer& container);

}  // namespace vd
