// Starting the Filament engine without holding the calling thread while its GL thread comes up:
// creating the OpenGL context takes a few hundred milliseconds on a software GL (more under load),
// during which the UI thread stays free.
#pragma once

#include "framework/async/task.h"

namespace filament {
class Engine;
}  // namespace filament

namespace vd {

// A new engine on the OpenGL back-end, null when it did not start. Resumes on the calling
// thread, which must have an event loop; the engine belongs to that thread.
Task<filament::Engine*> showcaseStartEngine();

}  // namespace vd
