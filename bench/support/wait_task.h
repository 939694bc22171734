// Waits for a Task in a benchmark: runs the event loop until it is done and answers its value.
#pragma once

#include "framework/async/task.h"

#include <QEventLoop>

#include <optional>
#include <utility>

namespace vd::bench {

template <typename T>
T wait(Task<T> task) {
    std::optional<T> value;
    Task<void> waiter = [](Task<T>& awaited, std::optional<T>& result) -> Task<void> {
        result.emplace(co_await awaited);
    }(task, value);
    QEventLoop loop;
    while (!value) loop.processEvents(QEventLoop::WaitForMoreEvents);
    return std::move(*value);
}

}  // namespace vd::bench
