// What the window probe's suites share: the wait for a calm window before anything is measured.
#pragma once

#include "support/window_probe.h"

#include <QTest>

#include <chrono>

namespace vd::test {

// Generous: pings and answers on a machine busy with other suites.
inline constexpr int kAnswersCapMs = 60000;
inline constexpr double kCalmMs = 250;

// Waits until the window has answered promptly for a second: the program stalls now and then while
// it starts.
inline bool waitForCalm(const WindowProbe& probe) {
    using namespace std::chrono_literals;
    return QTest::qWaitFor(
        [&] { return probe.answeredCount() >= 20 && probe.worstSinceMs(probe.mark() - 1s) < kCalmMs; }, kAnswersCapMs);
}

}  // namespace vd::test
