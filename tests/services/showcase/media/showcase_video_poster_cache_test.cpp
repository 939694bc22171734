// Video posters: the first frame at 480 pixels with the duration, empty when the video cannot be
// read or decoding is unavailable, and a cache of the 24 most recently asked.
#include "media_clip_fixture.h"

#include "services/showcase/media/showcase_video_poster_cache.h"

namespace vd::test {
namespace {

class ShowcaseVideoPosterTest : public MediaClipFixture {};

TEST_F(ShowcaseVideoPosterTest, FirstFrameAt480WithItsDuration) {
    const std::string clip = numberedClip("wide.mp4", 10, 1, 640, 360);
    Task<ShowcaseVideoPoster> loading = showcaseLoadVideoPoster(decoder, clip);
    const ShowcaseVideoPoster poster = settle(loading);
    ASSERT_TRUE(poster.image);
    EXPECT_EQ(poster.image->size(), QSize(480, 270));
    EXPECT_EQ(poster.durationMs, 1000);

    Task<ShowcaseVideoPoster> missing = showcaseLoadVideoPoster(decoder, path("none.mp4"));
    const ShowcaseVideoPoster none = settle(missing);
    EXPECT_FALSE(none.image || none.durationMs);
    Task<ShowcaseVideoPoster> unavailable = showcaseLoadVideoPoster(decoder, clip, false);
    EXPECT_FALSE(settle(unavailable).image);
}

TEST_F(ShowcaseVideoPosterTest, KeepsTheNewest24AndLoadsEachOnce) {
    std::map<std::string, int> loads;
    ShowcaseVideoPosterCache cache([&loads](std::string p) -> Task<ShowcaseVideoPoster> {
        ++loads[p];
        co_return ShowcaseVideoPoster{std::nullopt, 1};
    });
    const auto get = [&](const std::string& p) {
        Task<ShowcaseVideoPoster> task = cache.get(p);
        return settle(task);
    };
    for (int i = 0; i < 24; ++i) get("v" + std::to_string(i));
    get("v0");   // now the newest
    get("v24");  // evicts v1, the least recently used
    const std::vector<std::string> paths = cache.paths();
    EXPECT_EQ(paths.size(), 24u);
    EXPECT_EQ(paths.front(), "v2");
    EXPECT_EQ(paths.back(), "v24");
    EXPECT_EQ(loads["v0"], 1);
    get("v1");
    EXPECT_EQ(loads["v1"], 2);
}

}  // namespace
}  // namespace vd::test
