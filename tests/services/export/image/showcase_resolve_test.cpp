// The linear-light resolve and downsample of supersampled frames.
#include "services/export/image/showcase_resolve.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vd {
namespace {

QByteArray pixels(std::initializer_list<uint8_t> bytes) {
    return QByteArray(reinterpret_cast<const char*>(std::data(bytes)), static_cast<qsizetype>(bytes.size()));
}

uint8_t at(const QByteArray& bytes, qsizetype i) {
    return static_cast<uint8_t>(bytes[i]);
}

TEST(ShowcaseResolveTest, AveragesInLinearLightAndMakesEveryPixelOpaque) {
    const QByteArray black = pixels({0, 0, 0, 0});
    const QByteArray white = pixels({255, 255, 255, 17});
    const QByteArray mean = showcaseResolveSamples({black, white});
    EXPECT_EQ(mean, pixels({188, 188, 188, 255}));

    // Captures that agree give every 8-bit level back exactly.
    QByteArray ramp(256 * 4, 0);
    for (int v = 0; v < 256; ++v) ramp[v * 4] = ramp[v * 4 + 1] = ramp[v * 4 + 2] = static_cast<char>(v);
    const QByteArray same = showcaseResolveSamples(std::vector<QByteArray>(8, ramp));
    for (int v = 0; v < 256; ++v) {
        ASSERT_EQ(at(same, v * 4), v);
        ASSERT_EQ(at(same, v * 4 + 3), 255);
    }
}

TEST(ShowcaseResolveTest, DownsamplesBlocksInLinearLight) {
    // A 4 × 2 frame: the left block two black and two white, the right block all 90.
    const QByteArray frame = pixels({0,   0,   0,   255, 255, 255, 255, 255, 90, 90, 90, 0, 90, 90, 90, 0,  //
                                     255, 255, 255, 255, 0,   0,   0,   255, 90, 90, 90, 0, 90, 90, 90, 0});
    EXPECT_EQ(showcaseDownsample(frame, 4, 2, 2), pixels({188, 188, 188, 255, 90, 90, 90, 255}));
    // n = 1 hands the same buffer back, not a copy.
    EXPECT_EQ(showcaseDownsample(frame, 4, 2, 1).constData(), frame.constData());
    EXPECT_EQ(QCoro::waitFor(downsampleShowcaseInBackground(frame, 4, 2, 2)),
              pixels({188, 188, 188, 255, 90, 90, 90, 255}));
    EXPECT_EQ(QCoro::waitFor(resolveShowcaseSamplesInBackground({pixels({0, 0, 0, 0}), pixels({255, 255, 255, 0})})),
              pixels({188, 188, 188, 255}));
}

TEST(ShowcaseResolveTest, RefusesInconsistentSizesWithTheirMessages) {
    auto message = [](auto&& run) {
        try {
            run();
        } catch (const std::invalid_argument& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([] { showcaseResolveSamples({}); }), "Expected RGBA samples");
    EXPECT_EQ(message([] {
                  showcaseResolveSamples({QByteArray(8, 0), QByteArray(4, 0)});
              }),
              "Expected equally sized RGBA samples");
    EXPECT_EQ(message([] { showcaseResolveSamples({QByteArray(6, 0)}); }), "Expected equally sized RGBA samples");
    EXPECT_EQ(message([] { showcaseDownsample(QByteArray(2161 * 3840 * 4, 0), 2161, 3840, 2); }),
              "2161 x 3840 is not a multiple of 2");
    EXPECT_EQ(message([] { showcaseDownsample(QByteArray(4 * 2 * 4 - 1, 0), 4, 2, 2); }), "expected 32 bytes, got 31");
}

}  // namespace
}  // namespace vd
