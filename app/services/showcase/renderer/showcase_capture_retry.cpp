#include "services/showcase/renderer/showcase_capture_retry.h"

#include "framework/logging/log.h"

#include <QCoro/QCoroTimer>

#include <exception>
#include <optional>
#include <string>

namespace vd {
namespace {

bool busy(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return std::string(error.what()).find("Failed to begin frame") != std::string::npos;
    } catch (...) {
        return false;
    }
}

}  // namespace

ShowcaseCaptureWait showcaseCaptureSleep() {
    return [](std::chrono::milliseconds pause) -> Task<void> {
        auto sleeping = QCoro::sleepFor(pause);
        co_await sleeping;
    };
}

Task<QImage> showcaseCaptureWithRetry(std::function<Task<QImage>()> attempt, ShowcaseCaptureWait wait) {
    for (int i = 1;; ++i) {
        std::exception_ptr failure;
        try {
            Task<QImage> capturing = attempt();
            co_return co_await capturing;
        } catch (...) {
            failure = std::current_exception();
        }
        if (i == kShowcaseCaptureAttempts || !busy(failure)) std::rethrow_exception(failure);
        logDebug("[showcase]", "capture: GPU busy, retry " + std::to_string(i));
        Task<void> pause = wait(std::chrono::milliseconds(8 * i));
        co_await pause;
    }
}

}  // namespace vd
