// The gradient library's JSON file ("gradients/library.json") kept by a JsonFileStore. The
// store refuses to write over a file it could not read, so an unreadable library survives.
#pragma once

#include "state/library/gradient_library.h"

namespace vd {

GradientLibraryStorage gradientLibraryFileStorage();

}  // namespace vd
