// Work nobody awaits, started so that its failure is said where it was started: the log line names
// what the work was, where a dropped Task can only say that some detached task failed.
#pragma once

#include "framework/async/task.h"
#include "framework/logging/log.h"

#include <exception>
#include <string>
#include <utility>

namespace vd {

// Lets task run on to its end; an exception it ends with is logged under tag as "what: error".
template <typename T>
void detach(Task<T> task, std::string tag, std::string what) {
    static_cast<void>([](Task<T> running, std::string tag, std::string what) -> Task<void> {
        try {
            static_cast<void>(co_await running);
        } catch (...) {
            logFailure(tag, what, std::current_exception());
        }
    }(std::move(task), std::move(tag), std::move(what)));
}

}  // namespace vd
