// Waits for a Task in a test: runs the event loop until it is done, then returns its value or
// rethrows its error. (QCoro::waitFor never returns when the awaited task throws.)
#pragma once

#include "framework/async/task.h"

#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>

namespace vd::test {

template <typename T>
T settle(Task<T>& task) {
    using Value = std::conditional_t<std::is_void_v<T>, bool, T>;
    bool done = false;
    std::optional<Value> value;
    std::exception_ptr error;
    Task<void> waiter = [](Task<T>& awaited, bool& finished, std::optional<Value>& result,
                           std::exception_ptr& failure) -> Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await awaited;
                result.emplace(true);
            } else {
                result.emplace(co_await awaited);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
    }(task, done, value, error);
    QEventLoop loop;
    while (!done) loop.processEvents(QEventLoop::WaitForMoreEvents);
    if (error) std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>) return std::move(*value);
}

template <typename T>
T settle(Task<T>&& task) {
    return settle(task);
}

}  // namespace vd::test
