// Fitting frames to screens: the decode size under the live limits, the crop of RGBA bytes and
// the mapping of timeline time into a looping or held clip.
#include "services/showcase/media/showcase_video_fit.h"
#include "services/showcase/media/showcase_screen_feed.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(ShowcaseVideoFitTest, DecodeEdgeKeepsTheVisibleCropAndThePixelCountWithinLimits) {
    struct Case {
        int64_t maxEdge, maxPixels, width, height;
        double aspect;
        int64_t edge;
    };
    const Case cases[] = {
        // Crop 498 × 1080 is within 1280, but 1920 × 1080 is above 921,600 pixels: ⌊1920 × 0.667⌋.
        {1280, 921600, 1920, 1080, 9 / 19.5, 1280},
        // A 4K clip on a landscape screen: the crop's 3840 edge is cut to 1280.
        {1280, 0, 3840, 2160, 16.0 / 9, 1280},
        // Small clips decode at full size.
        {1280, 921600, 640, 360, 9 / 19.5, 0},
        // No limit, no source size.
        {0, 0, 1920, 1080, 0.5, 0},
        {1280, 921600, 0, 1080, 0.5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showcaseDecodeMaxEdge(c.maxEdge, c.maxPixels, c.width, c.height, c.aspect), c.edge)
            << c.width << "x" << c.height;
    }
}

TEST(ShowcaseVideoFitTest, CropsRowsOnAThreadOfItsOwnAndRefusesCropsOutsideTheFrame) {
    // A 3 × 2 frame whose pixel (x, y) holds the byte 10·y + x in all four channels.
    auto frame = std::make_shared<EncodableBytes>();
    for (uint8_t y = 0; y < 2; ++y)
        for (uint8_t x = 0; x < 3; ++x) frame->insert(frame->end(), 4, static_cast<uint8_t>(10 * y + x));
    EXPECT_EQ(cropRgba(*frame, 3, 2, QRect(0, 0, 3, 2)).size(), 24);
    EXPECT_EQ(cropRgba(*frame, 3, 2, QRect(1, 0, 2, 2)), QByteArray::fromHex("01010101020202020b0b0b0b0c0c0c0c"));
    const EncodableBytes shorter(frame->begin(), frame->begin() + 12);
    EXPECT_THROW(cropRgba(shorter, 3, 2, QRect(0, 1, 3, 1)), std::invalid_argument);
    EXPECT_THROW(cropRgba(*frame, 3, 2, QRect(2, 0, 2, 2)), std::invalid_argument);

    // A square screen's cover crop, cut on the crops' thread, as cut here.
    Task<ShowcaseCoverPixels> cutting = showcaseVideoCover(frame, 3, 2, 1.0);
    const ShowcaseCoverPixels cover = test::settle(cutting);
    const QRect crop = showcaseCoverCrop(3, 2, 1.0);
    EXPECT_EQ(cover.width, 2);
    EXPECT_EQ(cover.height, 2);
    EXPECT_EQ(cover.rgba, cropRgba(*frame, 3, 2, crop));
}

TEST(ShowcaseVideoFitTest, ClipTimeLoopsOrHolds) {
    EXPECT_EQ(showcaseClipTime(VideoScreen{"a", 0, ShowcaseClipEnd::loop}, 12500, 10000), 2500);
    EXPECT_EQ(showcaseClipTime(VideoScreen{"a", 0, ShowcaseClipEnd::hold}, 12500, 10000), 9999);
    EXPECT_EQ(showcaseClipTime(VideoScreen{"a", 1500, ShowcaseClipEnd::loop}, 9000, 10000), 500);
    // Unknown duration and negative times.
    EXPECT_EQ(showcaseClipTime(VideoScreen{"a", 200, ShowcaseClipEnd::loop}, 12500, 0), 12700);
    EXPECT_EQ(showcaseClipTime(VideoScreen{"a", -5, ShowcaseClipEnd::hold}, -40, 10000), 0);
}

}  // namespace
}  // namespace vd
