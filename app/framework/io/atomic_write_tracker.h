// Counts atomic file writes in flight (they may run on workers) so that quitting can wait
// for them instead of cutting a save short.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vd {

class AtomicWriteTracker {
  public:
    // Holds one write in flight until destroyed.
    class Token {
      public:
        Token() = default;
        explicit Token(AtomicWriteTracker& tracker);
        Token(Token&& other) noexcept;
        Token& operator=(Token&& other) noexcept;
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
        ~Token();

      private:
        void release();
        AtomicWriteTracker* _tracker = nullptr;
    };

    // The tracker every writeFileAtomically call reports to.
    static AtomicWriteTracker& shared();

    // Take one when a write is queued, so that it counts before it starts running.
    Token begin() { return Token(*this); }

    int inFlight() const;
    // True when no write is in flight, or none is left once timeout has passed.
    bool waitUntilIdle(std::chrono::milliseconds timeout) const;

  private:
    void add(int delta);

    mutable std::mutex _mutex;
    mutable std::condition_variable _idle;
    int _inFlight = 0;
};

}  // namespace vd
