// Timing the two sides of a goal in alternating rounds within one process, so that on a shared
// machine both see the same load: the median of each side and of the rounds' ratios.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace vd::bench {

inline double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Median times of both sides and the median of their per-round ratios over back-to-back rounds.
struct Pair {
    double ours, theirs, ratio;
};

inline Pair timePair(const std::function<void()>& ours, const std::function<void()>& theirs, int rounds = 7) {
    std::vector<double> a, b, ratios;
    for (int round = 0; round < rounds; ++round) {
        a.push_back(millisecondsOf(ours));
        b.push_back(millisecondsOf(theirs));
        ratios.push_back(a.back() / b.back());
    }
    return {median(a), median(b), median(ratios)};
}

}  // namespace vd::bench
