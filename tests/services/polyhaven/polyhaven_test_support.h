// Waiting on the store and client operations from a test: exceptions are caught inside a task,
// since one escaping QCoro::waitFor would never end its loop.
#pragma once

#include "framework/async/task.h"
#include "support/wait_for_future.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <string>

namespace vd::test {

template <typename T>
struct Attempt {
    std::optional<T> value;
    std::string error;
};

template <typename T>
Attempt<T> attempt(Task<T> task) {
    auto wrapper = [](Task<T> inner) -> Task<Attempt<T>> {
        Attempt<T> outcome;
        try {
            outcome.value = co_await std::move(inner);
        } catch (const std::exception& error) {
            outcome.error = error.what();
        }
        co_return outcome;
    }(std::move(task));
    return QCoro::waitFor(wrapper);
}

}  // namespace vd::test
