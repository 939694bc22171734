#include "framework/canvas/thread_font_cache.h"

#include <QFont>

#include <atomic>
#include <cstdint>

namespace vd {
namespace {

std::atomic<std::uint64_t>& epoch() {
    static std::atomic<std::uint64_t> value{0};
    return value;
}

std::uint64_t& seenHere() {
    thread_local std::uint64_t seen = 0;
    return seen;
}

}  // namespace

void ThreadFontCache::fontsChanged() {
    seenHere() = epoch().fetch_add(1, std::memory_order_acq_rel) + 1;
}

void ThreadFontCache::refresh() {
    const std::uint64_t now = epoch().load(std::memory_order_acquire);
    if (seenHere() == now) return;
    seenHere() = now;
    // Deletes only this thread's cache; fonts still held find theirs gone and resolve again.
    QFont::cleanup();
}

}  // namespace vd
