// Awaiting a filter's pixel work while watching its run's cancellation: the work's value, or
// nothing as soon as isCancelled (asked every 20 ms on the awaiting thread) answers true. Work
// given up on runs to its end by itself, keeping what it holds until then, and its result is
// dropped; the run itself goes on at once and lets go of its own pictures.
#pragma once

#include "framework/async/task.h"
#include "framework/async/timeout.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vd {

namespace detail {

inline constexpr std::chrono::milliseconds kCancelPoll{20};

template <typename T>
Task<> raceAgainstCancel(Task<T> work, std::function<bool()> isCancelled, std::shared_ptr<TimeoutRace<T>> race) {
    // Dropped at once: it runs on by itself and catches everything the work throws.
    { [[maybe_unused]] Task<> runner = finishRace(std::move(work), race); }
    std::unique_ptr<QTimer> poll;
    if (!race->settled && isCancelled) {
        poll = std::make_unique<QTimer>();
        poll->setInterval(kCancelPoll);
        QObject::connect(poll.get(), &QTimer::timeout, [race, isCancelled] {
            if (isCancelled()) race->settle();
        });
        poll->start();
    }
    TimeoutRaceAwaiter<T> finished{race};
    co_await finished;
    // Possibly resumed from the timer's own signal: it goes once that returns.
    if (poll) poll.release()->deleteLater();
}

}  // namespace detail

template <typename T>
Task<std::optional<T>> unlessCancelled(Task<T> work, std::function<bool()> isCancelled) {
    auto race = std::make_shared<detail::TimeoutRace<T>>();
    Task<> raced = detail::raceAgainstCancel(std::move(work), std::move(isCancelled), race);
    co_await raced;
    if (!race->outcome) co_return std::nullopt;
    co_return race->outcome->take();
}

// True when the work ended first; its exception is rethrown then.
inline Task<bool> unlessCancelled(Task<void> work, std::function<bool()> isCancelled) {
    auto race = std::make_shared<detail::TimeoutRace<void>>();
    Task<> raced = detail::raceAgainstCancel(std::move(work), std::move(isCancelled), race);
    co_await raced;
    if (!race->outcome) co_return false;
    race->outcome->take();
    co_return true;
}

}  // namespace vd
