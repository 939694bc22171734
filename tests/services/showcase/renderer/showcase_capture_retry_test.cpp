// A capture the renderer refuses while it is busy is tried again after 8, 16, ... ms, at most
// twenty times; other failures are not retried.
#include "services/showcase/renderer/showcase_capture_retry.h"

#include "support/settle_task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vd {
namespace {

struct Attempts {
    int calls = 0;
    std::vector<int> waits;
    std::string failure;
    QImage image;
};

// attempt fails busy `busyTimes` times, then with `other` if set, else answers a picture.
Attempts run(int busyTimes, const char* other = nullptr) {
    Attempts out;
    ShowcaseCaptureWait wait = [&out](std::chrono::milliseconds pause) -> Task<void> {
        out.waits.push_back(static_cast<int>(pause.count()));
        co_return;
    };
    auto attempt = [&out, busyTimes, other]() -> Task<QImage> {
        ++out.calls;
        if (out.calls <= busyTimes) throw ShowcaseGpuBusy();
        if (other) throw std::runtime_error(other);
        co_return QImage(2, 2, QImage::Format_RGBA8888);
    };
    try {
        out.image = test::settle(showcaseCaptureWithRetry(attempt, wait));
    } catch (const std::exception& error) {
        out.failure = error.what();
    }
    return out;
}

TEST(ShowcaseCaptureRetry, RetriesABusyRendererWithGrowingPausesAndGivesUpAfterTwentyAttempts) {
    const Attempts once = run(1);
    EXPECT_EQ(once.calls, 2);
    EXPECT_EQ(once.waits, std::vector<int>({8}));
    EXPECT_FALSE(once.image.isNull());

    const Attempts nineteen = run(19);
    EXPECT_EQ(nineteen.calls, 20);
    EXPECT_EQ(nineteen.waits.back(), 152);
    EXPECT_FALSE(nineteen.image.isNull());

    const Attempts twenty = run(20);
    EXPECT_EQ(twenty.calls, 20);
    EXPECT_EQ(twenty.waits.size(), 19u);
    EXPECT_NE(twenty.failure.find("Failed to begin frame"), std::string::npos);

    // Anything else is not the GPU being busy: it fails at once.
    const Attempts broken = run(0, "the frame's pixels never arrived");
    EXPECT_EQ(broken.calls, 1);
    EXPECT_TRUE(broken.waits.empty());
    EXPECT_EQ(broken.failure, "the frame's pixels never arrived");
    const Attempts busyThenBroken = run(2, "out of memory");
    EXPECT_EQ(busyThenBroken.calls, 3);
    EXPECT_EQ(busyThenBroken.failure, "out of memory");
}

}  // namespace
}  // namespace vd
