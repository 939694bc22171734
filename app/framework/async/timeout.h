// Awaiting a task for at most a given time: withTimeout gives the task's value, or nothing
// when the time ran out first. A task that overruns keeps running; what it produces later,
// value or error, is dropped, since its caller has already moved on.
#pragma once

#include "framework/async/outcome.h"
#include "framework/async/task.h"

#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace vd {

namespace detail {

// Which of the task and the timer came first; everything happens on the awaiting thread.
template <typename T>
struct TimeoutRace {
    std::optional<Outcome<T>> outcome;
    bool settled = false;
    std::coroutine_handle<> waiting;

    void settle() {
        if (std::exchange(settled, true)) return;
        if (auto handle = std::exchange(waiting, {})) handle.resume();
    }
};

template <typename T>
struct TimeoutRaceAwaiter {
    std::shared_ptr<TimeoutRace<T>> race;

    bool await_ready() const noexcept { return race->settled; }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept { race->waiting = awaiting; }
    void await_resume() const noexcept {}
};

template <typename T>
Task<> finishRace(Task<T> task, std::shared_ptr<TimeoutRace<T>> race) {
    std::optional<Outcome<T>> outcome;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            outcome = Outcome<T>::of();
        } else {
            outcome = Outcome<T>::of(co_await task);
        }
    } catch (...) {
        outcome = Outcome<T>::failed(std::current_exception());
    }
    if (race->settled) co_return;
    race->outcome = std::move(outcome);
    race->settle();
}

template <typename T>
Task<> raceAgainstTimer(Task<T> task, std::chrono::milliseconds limit, std::shared_ptr<TimeoutRace<T>> race) {
    // Dropped at once: it runs on by itself and catches everything the task throws.
    { [[maybe_unused]] Task<> runner = finishRace(std::move(task), race); }
    if (!race->settled) QTimer::singleShot(limit, [race] { race->settle(); });
    TimeoutRaceAwaiter<T> finished{race};
    co_await finished;
}

}  // namespace detail

// The task's value, nullopt on time-out; the task's exception is rethrown when it fails in time.
template <typename T>
Task<std::optional<T>> withTimeout(Task<T> task, std::chrono::milliseconds limit) {
    auto race = std::make_shared<detail::TimeoutRace<T>>();
    Task<> raced = detail::raceAgainstTimer(std::move(task), limit, race);
    co_await raced;
    if (!race->outcome) co_return std::nullopt;
    co_return race->outcome->take();
}

// True when the task finished in time; its exception is rethrown when it fails in time.
inline Task<bool> withTimeout(Task<void> task, std::chrono::milliseconds limit) {
    auto race = std::make_shared<detail::TimeoutRace<void>>();
    Task<> raced = detail::raceAgainstTimer(std::move(task), limit, race);
    co_await raced;
    if (!race->outcome) co_return false;
    race->outcome->take();
    co_return true;
}

}  // namespace vd
