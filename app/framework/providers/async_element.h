// The element of a provider whose value comes from a coroutine: loading until it finishes,
// then its value or its error. A result that arrives after a rebuild started is dropped.
#pragma once

#include "framework/async/task.h"
#include "framework/lifetime/alive_token.h"
#include "framework/providers/async_value.h"
#include "framework/providers/state_element.h"

#include <functional>
#include <optional>

namespace vd {

namespace detail {

template <typename T>
Task<> driveAsync(Task<T> task, std::function<void(AsyncValue<T>)> onDone) {
    AsyncValue<T> result;
    try {
        T value = co_await task;
        result = AsyncValue<T>::data(std::move(value));
    } catch (...) {
        result = AsyncValue<T>::error(std::current_exception());
    }
    onDone(std::move(result));
}

}  // namespace detail

template <typename T>
class AsyncElement : public StateElement<AsyncValue<T>> {
  public:
    using StateElement<AsyncValue<T>>::StateElement;

    // A value set from outside wins over a build still running.
    void setFromOutside(AsyncValue<T> next) {
        _liveBuild.expire();
        this->replaceValue(std::move(next));
    }

  protected:
    void startBuild(const std::function<Task<T>()>& start) {
        const AliveToken build = _liveBuild.renew();
        _syncResult.reset();
        try {
            launch(start(), build);
        } catch (...) {
            this->storeFromBuild(AsyncValue<T>::error(std::current_exception()));
            return;
        }
        this->storeFromBuild(_syncResult ? std::move(*_syncResult) : AsyncValue<T>::loading());
        _syncResult.reset();
    }

  private:
    // The result counts only while its build is the live one: the token expires when the
    // element goes, a newer build starts or a value is set from outside.
    void launch(Task<T> task, AliveToken build) {
        Task<> driving = detail::driveAsync<T>(std::move(task), [this, build](AsyncValue<T> result) {
            if (!build) return;
            if (this->isBuilding())
                _syncResult = std::move(result);
            else
                this->replaceValue(std::move(result));
        });
    }

    AliveFlag _liveBuild;
    std::optional<AsyncValue<T>> _syncResult;
};

}  // namespace vd
