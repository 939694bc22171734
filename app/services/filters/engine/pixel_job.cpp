#include "services/filters/engine/pixel_job.h"

#include <QThreadPool>

namespace vd {

Executor pixelJobExecutor() {
    return [](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); };
}

}  // namespace vd
