// Large filter results' buffers kept for the next result of the same size. A live preview runs
// one filter over one layer again and again; a fresh buffer of tens of megabytes costs the
// system a cleared page for every page of it on first touch, a reused one nothing.
#pragma once

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vd {

class ResultBytePool {
  public:
    // Buffers below this size come back from the allocator's own free lists anyway.
    static constexpr qsizetype kMinPooledBytes = qsizetype(2) << 20;
    // At most this much memory is held unused; a buffer held longer than kHoldFor is let go of at
    // the pool's next use.
    static constexpr std::int64_t kMaxHeldBytes = std::int64_t(256) << 20;
    static constexpr std::chrono::seconds kHoldFor{30};

    // The pool every filter run shares; it lives as long as the process.
    static ResultBytePool& shared();

    // size bytes, not yet set: a buffer given back at that size, or a fresh one from
    // allocatePixelBytes.
    QByteArray take(qsizetype size);
    // Keeps bytes for a later take when it is large enough, shared with no one and within the
    // cap (letting go of the oldest held ones to make room); lets go of it otherwise.
    void give(QByteArray bytes);
    // Bytes held now, for tests and diagnostics.
    std::int64_t heldBytes() const;

  private:
    struct Held {
        QByteArray bytes;
        std::chrono::steady_clock::time_point since;
    };
    // Moves the buffers held past kHoldFor into released, to be let go of outside the lock.
    void expire(std::chrono::steady_clock::time_point now, std::vector<QByteArray>& released);

    mutable std::mutex _mutex;
    std::vector<Held> _held;  // oldest first
    std::int64_t _heldBytes = 0;
};

}  // namespace vd
