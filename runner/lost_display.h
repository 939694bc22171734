// The end of the program when its X display goes away (the server ended, the session closed).
// Qt's X11 plugin then calls exit(), from whichever thread first meets the broken connection:
// the libraries' statics would be torn down under the threads still drawing and encoding, and
// the process would die of a fault. Instead the UI thread keeps the unsaved work, lets the
// background jobs finish and ends the process with the toolkit's status, without a teardown
// any running thread could still meet.
#pragma once

#include <functional>

namespace vd {

class LostDisplay {
  public:
    // The status the toolkit ends with when its display breaks.
    static constexpr int kExitStatus = 1;

    // Once, on the UI thread, after the application object exists. keepWork runs on the UI
    // thread when the display has gone; it must bound its own waits.
    static void install(std::function<void()> keepWork);
};

}  // namespace vd
