// A counter of font registrations. Layouts, painters and ink memos of text carry the generation
// they were made under, so a text laid out before its font arrived is laid out again once it
// has: every registration of font bytes or of a font's ink raises it, and each raise has the
// other threads drop the toolkit's font cache before they next lay text out (ThreadFontCache).
#pragma once

#include <cstdint>

namespace vd {

class FontGeneration {
  public:
    static std::uint64_t current();
    static void raise();
};

}  // namespace vd
