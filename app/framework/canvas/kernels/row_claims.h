// The rows of a draw's bands, shared out while they are drawn: each band's own thread takes its
// rows a few at a time from the top, and a thread with nothing left to do takes the lower half of
// what is left of the band with most left. A band whose thread the machine has put aside then no
// longer holds up the whole draw.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace vd::kernels {

class RowClaims {
  public:
    struct Rows {
        int band, begin, end;
    };

    // count bands, each without rows until assigned.
    explicit RowClaims(int count);

    // Gives band its rows [begin, end), 0 <= begin <= end; before any thread takes from it.
    void assign(int band, int begin, int end);

    // The next rows of band from the top, at most count of them; none once the band is used up.
    std::optional<Rows> takeFromTop(int band, int count);

    // The lower half of the rows left in the band with most left, when at least minimum are.
    std::optional<Rows> takeHalfOfMost(int minimum);

  private:
    // The rows left, [top, bottom), as top << 32 | bottom: one word, so that both ends move
    // together and no row is taken twice.
    struct alignas(64) Slot {
        std::atomic<std::uint64_t> left{0};
    };
    static std::uint64_t pack(int top, int bottom) {
        return std::uint64_t(std::uint32_t(top)) << 32 | std::uint32_t(bottom);
    }
    static int topOf(std::uint64_t rows) { return int(rows >> 32); }
    static int bottomOf(std::uint64_t rows) { return int(rows & 0xFFFFFFFFu); }

    std::unique_ptr<Slot[]> _slots;
    int _count;
};

}  // namespace vd::kernels
