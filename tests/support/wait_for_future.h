// Waits for a QFuture from a test by awaiting it inside a task (QCoro::waitFor takes tasks).
#pragma once

#include "framework/async/task.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>

namespace vd::test {

template <typename T>
T waitForFuture(QFuture<T> future) {
    auto wrapper = [](QFuture<T> f) -> Task<T> { co_return co_await f; }(std::move(future));
    return QCoro::waitFor(wrapper);
}

}  // namespace vd::test
