/*
 * Keeps the count of running writes under one mutex: a token adds one when it is made from a
 * tracker and takes it off when it is released, and waiters sleep on a condition variable until
 * the count is zero.
 */
#include "framework/io/atomic_write_tracker.h"

#include <utility>

namespace vd {

AtomicWriteTracker::Token::Token(AtomicWriteTracker& tracker) : _tracker(&tracker) {
    _tracker->add(1);
}

// The source is left with null, so its destructor takes nothing off and a write counts once
// however often its token moves.
AtomicWriteTracker::Token::Token(Token&& other) noexcept : _tracker(std::exchange(other._tracker, nullptr)) {}

AtomicWriteTracker::Token& AtomicWriteTracker::Token::operator=(Token&& other) noexcept {
    if (this != &other) {
        release();
        _tracker = std::exchange(other._tracker, nullptr);
    }
    return *this;
}

AtomicWriteTracker::Token::~Token() {
    release();
}

void AtomicWriteTracker::Token::release() {
    if (auto* tracker = std::exchange(_tracker, nullptr)) tracker->add(-1);
}

AtomicWriteTracker& AtomicWriteTracker::shared() {
    static AtomicWriteTracker tracker;
    return tracker;
}

int AtomicWriteTracker::inFlight() const {
    std::lock_guard lock(_mutex);
    return _inFlight;
}

bool AtomicWriteTracker::waitUntilIdle(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_mutex);
    return _idle.wait_for(lock, timeout, [this] { return _inFlight == 0; });
}

void AtomicWriteTracker::add(int delta) {
    std::lock_guard lock(_mutex);
    _inFlight += delta;
    if (_inFlight == 0) _idle.notify_all();
}

}  // namespace vd
