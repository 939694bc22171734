/*
 * Builds ids from the wall clock and an atomic counter, which keeps them distinct within a process
 * even if the clock repeats or steps back.
 */
#include "core/utils/id_generator.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace vd {
namespace {

std::atomic<uint64_t> gCounter{0};

}  // namespace

std::string IdGenerator::generate() {
    // Relaxed order suffices, as fetch_add alone gives each caller its own count.
    const uint64_t count = gCounter.fetch_add(1, std::memory_order_relaxed) + 1;
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return std::to_string(micros) + "_" + std::to_string(count);
}

}  // namespace vd
