#include "services/hdri/bake_jobs/showcase_bake_jobs.h"
#include "engine/hdri/decoder/hdr_format_exception.h"

#include <QThread>

#include <gtest/gtest.h>

#include <string>

namespace vd {
namespace {

QByteArray smallHdr() {
    QByteArray out("#?RADIANCE\n\n-Y 16 +X 32\n");
    for (int i = 0; i < 16 * 32; ++i) {
        const char pixel[4] = {char(40 + i % 32), char(90), char(160 - i / 32), char(129)};
        out.append(pixel, 4);
    }
    return out;
}

TEST(ShowcaseBakeJobs, WorkerResultsEqualTheDirectBakes) {
    const QByteArray hdr = smallHdr();
    const auto span = std::span(reinterpret_cast<const uint8_t*>(hdr.constData()), static_cast<size_t>(hdr.size()));
    const ShowcaseIblBake direct = bakeShowcaseIbl(span);
    const ShowcaseIblBake viaWorker = QCoro::waitFor(bakeShowcaseIblOnWorker(hdr));
    EXPECT_EQ(viaWorker.ktx, direct.ktx);
    EXPECT_EQ(viaWorker.keyDirection, direct.keyDirection);
    EXPECT_EQ(viaWorker.keyColor, direct.keyColor);
    EXPECT_EQ(viaWorker.directional, direct.directional);
    const QByteArray sky = QCoro::waitFor(bakeShowcaseSkyOnWorker(hdr, SkyNormalisation{}));
    const auto expected = bakeShowcaseSky(span, SkyNormalisation{});
    EXPECT_EQ(std::string(sky.constData(), sky.size()), std::string(expected.begin(), expected.end()));
}

TEST(ShowcaseBakeJobs, DecoderFailureReachesTheAwaiter) {
    const std::string message = QCoro::waitFor([]() -> Task<std::string> {
        try {
            co_await bakeShowcaseIblOnWorker(QByteArray("#?RADIANCE\n\n-Y 1 +X 0\n"));
        } catch (const HdrFormatException& e) {
            co_return e.message();
        }
        co_return "baked";
    }());
    EXPECT_EQ(message, "Empty image");
}

}  // namespace
}  // namespace vd
