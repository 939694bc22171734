/*
 * Keeps one gate per live FlattenInFlight in a shared list, and lets a callback wait on a copy of
 * that list, so flattens begun later do not delay it.
 */
#include "engine/flatten/flattens_in_flight.h"

#include "framework/async/one_shot_gate.h"
#include "framework/async/task.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vd {
namespace {

std::vector<std::shared_ptr<OneShotGate>>& running() {
    static std::vector<std::shared_ptr<OneShotGate>> gates;
    return gates;
}

Task<void> awaitAll(std::vector<std::shared_ptr<OneShotGate>> gates, std::function<void()> then) {
    for (const std::shared_ptr<OneShotGate>& gate : gates) co_await *gate;
    then();
}

}  // namespace

FlattenInFlight::FlattenInFlight() : _ended(std::make_shared<OneShotGate>()) {
    running().push_back(_ended);
}

FlattenInFlight::~FlattenInFlight() {
    // Leaves the list before opening, so code that runs once the gate opens no longer finds this
    // flatten there.
    std::erase(running(), _ended);
    _ended->open();
}

void whenFlattensRunningNowEnd(std::function<void()> then) {
    if (running().empty()) return then();
    [[maybe_unused]] Task<void> waiting = awaitAll(running(), std::move(then));
}

}  // namespace vd
