// The element of a provider whose value comes from a coroutine: loading until it finishes,
// then its value or its error. A result that arrives after a rebuild started is dropped.
#pragma once

#include "framework/providers/async_value.h"
#include "framework/providers/state_element.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace vd {

namespace detail {

template <typename T>
QCoro::Task<> driveAsync(QCoro::Task<T> task, std::function<void(AsyncValue<T>)> onDone) {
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
        ++_generation;
        this->replaceValue(std::move(next));
    }

protected:
    void startBuild(const std::function<QCoro::Task<T>()>& start) {
        const int generation = ++_generation;
        _syncResult.reset();
        try {
            launch(start(), generation);
        } catch (...) {
            this->storeFromBuild(AsyncValue<T>::error(std::current_exception()));
            return;
        }
        this->storeFromBuild(_syncResult ? std::move(*_syncResult) : AsyncValue<T>::loading());
        _syncResult.reset();
    }

private:
    void launch(QCoro::Task<T> task, int generation) {
        auto alive = this->aliveToken();
        detail::driveAsync<T>(std::move(task), [this, alive, generation](AsyncValue<T> result) {
            if (alive.expired() || generation != _generation)
                return;
            if (this->isBuilding())
                _syncResult = std::move(result);
            else
                this->replaceValue(std::move(result));
        });
    }

    int _generation = 0;
    std::optional<AsyncValue<T>> _syncResult;
};

}  // namespace vd
