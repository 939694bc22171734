/*
 * Shares rows out among threads without a lock: both takers read a band's packed range, work out
 * what would stay behind and swap that in by compare-and-exchange. A swap that loses a race is
 * worked out again from newer rows.
 */
#include "framework/canvas/kernels/row_claims.h"

#include <algorithm>
#include <stdexcept>

namespace vd::kernels {

RowClaims::RowClaims(int count) : _slots(std::make_unique<Slot[]>(std::size_t(std::max(0, count)))), _count(count) {}

void RowClaims::assign(int band, int begin, int end) {
    if (begin < 0 || end < begin) throw std::invalid_argument("band rows out of order");
    _slots[std::size_t(band)].left.store(pack(begin, end));
}

std::optional<RowClaims::Rows> RowClaims::takeFromTop(int band, int count) {
    std::atomic<std::uint64_t>& left = _slots[std::size_t(band)].left;
    std::uint64_t rows = left.load();
    for (;;) {
        const int top = topOf(rows), bottom = bottomOf(rows);
        if (top >= bottom) return std::nullopt;
        const int end = std::min(bottom, top + std::max(1, count));
        // A failed exchange, which the weak form may also have without a rival, loads the current
        // word into rows for the next turn.
        if (left.compare_exchange_weak(rows, pack(end, bottom))) return Rows{band, top, end};
    }
}

std::optional<RowClaims::Rows> RowClaims::takeHalfOfMost(int minimum) {
    for (;;) {
        int most = -1;
        std::uint64_t mostRows = 0;
        for (int band = 0; band < _count; ++band) {
            const std::uint64_t rows = _slots[std::size_t(band)].left.load();
            if (bottomOf(rows) - topOf(rows) > (most < 0 ? 0 : bottomOf(mostRows) - topOf(mostRows))) {
                most = band;
                mostRows = rows;
            }
        }
        if (most < 0 || bottomOf(mostRows) - topOf(mostRows) < std::max(2, minimum)) return std::nullopt;
        // Rows 10 to 14 split at 12: the band keeps 10 and 11. At least two rows must be left, or
        // middle would equal top.
        const int top = topOf(mostRows), bottom = bottomOf(mostRows), middle = top + (bottom - top) / 2;
        // Taken meanwhile by its own thread or another: look again.
        if (_slots[std::size_t(most)].left.compare_exchange_strong(mostRows, pack(top, middle)))
            return Rows{most, middle, bottom};
    }
}

}  // namespace vd::kernels
