// What a new project opens: a blank square design in a new, changed session without a file,
// with the studio's default border and mask. The random designs of the icon generators replace
// it once they exist.
#pragma once

#include "framework/providers/override.h"

namespace vd {

Override newProjectDocumentOverride();

}  // namespace vd
