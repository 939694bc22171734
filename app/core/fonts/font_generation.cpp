#include "core/fonts/font_generation.h"

#include "framework/canvas/thread_font_cache.h"

#include <atomic>

namespace vd {
namespace {

std::atomic<std::uint64_t>& counter() {
    static std::atomic<std::uint64_t> value{1};
    return value;
}

}  // namespace

std::uint64_t FontGeneration::current() { return counter().load(std::memory_order_acquire); }

void FontGeneration::raise() {
    counter().fetch_add(1, std::memory_order_acq_rel);
    // A registration may have added faces to the toolkit, whose other threads keep their caches.
    ThreadFontCache::fontsChanged();
}

}  // namespace vd
