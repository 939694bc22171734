// Where the document sessions' autosave goes: the editor project service writes the active
// session's pages to the autosave file of the application data directory.
#pragma once

#include "framework/providers/override.h"

namespace vd {

Override autosaveWriterOverride();

}  // namespace vd
