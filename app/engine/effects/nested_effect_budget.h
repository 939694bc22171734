// What the pass images of effects nested inside one another hold at once on one thread: a group's
// body is rasterised with its children, whose effects rasterise theirs inside it, so each level's
// images stay while the levels inside it paint. A file's nesting sets how many levels there are;
// this budget, not the nesting, sets what they may hold. Each level holds its bytes while it
// rasterises; a level that does not fit paints at a lower raster scale, or without its effects.
#pragma once

#include <cstdint>

namespace vd {

class NestedEffectBudget {
  public:
    static constexpr std::int64_t kCapBytes = std::int64_t(512) << 20;

    // Holds bytes of this thread's budget until destroyed.
    class Hold {
      public:
        explicit Hold(std::int64_t bytes);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

      private:
        std::int64_t _bytes;
    };

    // What this thread's levels may hold (kCapBytes unless a test set another), and what they
    // have left.
    static std::int64_t cap();
    static std::int64_t available();
    // True once for the outermost level that did not fit: the next warning waits until every
    // level of this thread has let go.
    static bool takeWarning();

    // Tests: the most held at once on this thread since the last reset, and another cap (0
    // restores kCapBytes).
    static std::int64_t peakForTesting();
    static void resetPeakForTesting();
    static void setCapForTesting(std::int64_t bytes);
};

}  // namespace vd
