// An export capture that the renderer refuses while earlier frames are still in flight ("Failed to
// begin frame") is tried again after a growing pause instead of failing the export.
#pragma once

#include "framework/async/task.h"

#include <QImage>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace vd {

// The renderer would not begin a frame yet: earlier ones are still in flight. Its text contains
// "Failed to begin frame"; a capture waits a little and tries again.
class ShowcaseGpuBusy : public std::runtime_error {
  public:
    ShowcaseGpuBusy() : std::runtime_error("Failed to begin frame: the GPU is busy") {}
};

constexpr int kShowcaseCaptureAttempts = 20;

// Waits without blocking the UI thread; replaceable in tests.
using ShowcaseCaptureWait = std::function<Task<void>(std::chrono::milliseconds)>;
ShowcaseCaptureWait showcaseCaptureSleep();

// Runs attempt until it answers (a busy renderer refuses before the attempt's first suspension). After a busy failure
// number i it logs "[showcase] capture: GPU busy, retry i", waits i × 8 ms and tries again; any other failure, and a
// busy twentieth attempt, reaches the caller.
Task<QImage> showcaseCaptureWithRetry(std::function<Task<QImage>()> attempt, ShowcaseCaptureWait wait);

}  // namespace vd
