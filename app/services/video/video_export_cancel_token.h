// A cancel flag shared by whoever starts an export and the code that runs it; the runner
// reads it between frames, so setting it never interrupts a frame in progress.
#pragma once

#include <memory>

namespace vd {

class VideoExportCancelToken {
  public:
    void cancel() { _cancelled = true; }
    bool isCancelled() const { return _cancelled; }

  private:
    bool _cancelled = false;
};

using VideoExportCancelTokenPtr = std::shared_ptr<VideoExportCancelToken>;

}  // namespace vd
