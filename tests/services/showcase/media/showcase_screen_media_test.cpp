// Putting media on a screen as one timeline edit, with the orbit keys re-anchored, and telling
// media kinds apart.
#include "services/showcase/media/showcase_screen_media.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// Builds small timelines in memory and checks the edited copies that come back, so no media file
// is read and the paths are mere labels. This helper lays out one orbit key per anchor, a second
// apart, and anchorsOf reads the anchors back in key order for comparison. The last test covers
// the helpers that judge a path's extension and a picture's size.
ShowcaseTimeline withOrbitAnchors(std::vector<ShowcaseAnchor> anchors) {
    ShowcaseTimeline timeline;
    int64_t t = 0;
    for (ShowcaseAnchor anchor : anchors) {
        ShowcaseKeyframe<ShowcaseOrbitKey> key;
        key.tMs = t;
        key.value.anchor = anchor;
        timeline.orbit.push_back(key);
        t += 1000;
    }
    return timeline;
}

std::vector<ShowcaseAnchor> anchorsOf(const ShowcaseTimeline& timeline) {
    std::vector<ShowcaseAnchor> out;
    for (const auto& key : timeline.orbit) out.push_back(key.value.anchor);
    return out;
}

TEST(ShowcaseScreenMediaTest, PuttingMediaOnAScreenKeepsHoldAndTurnsTheCamera) {
    ShowcaseTimeline timeline =
        withOrbitAnchors({ShowcaseAnchor::iconDock, ShowcaseAnchor::deviceCenter, ShowcaseAnchor::iconGrid});
    // The old clip starts at 500 ms and holds its end, so the test can tell what a new clip
    // inherits: hold is kept, but the start goes back to 0.
    ShowcaseSettingsChange held;
    held.screen = VideoScreen{"/old.mov", 500, ShowcaseClipEnd::hold};
    timeline = timeline.copyWith(timeline.settings.copyWith(held));

    const ShowcaseTimeline video =
        showcaseWithScreenMedia(timeline, ShowcaseScreenKind::video, "/new.mov", ShowcaseScreenSlot::main);
    EXPECT_EQ(video.settings.screen, ShowcaseScreenSource(VideoScreen{"/new.mov", 0, ShowcaseClipEnd::hold}));
    // Both icon anchors, dock and grid, turn to the screen, while the deviceCenter key stays as it
    // was.
    EXPECT_EQ(anchorsOf(video), (std::vector<ShowcaseAnchor>{ShowcaseAnchor::deviceScreen, ShowcaseAnchor::deviceCenter,
                                                             ShowcaseAnchor::deviceScreen}));

    // The outer slot does not take over the main screen's hold, so its clip loops, and the main
    // screen keeps its old video.
    const ShowcaseTimeline outer =
        showcaseWithScreenMedia(timeline, ShowcaseScreenKind::video, "/c.mov", ShowcaseScreenSlot::outer);
    EXPECT_EQ(outer.settings.outerScreen, ShowcaseScreenSource(VideoScreen{"/c.mov", 0, ShowcaseClipEnd::loop}));
    EXPECT_EQ(outer.settings.screen, timeline.settings.screen);

    // Starts from the video timeline, whose first and last keys look at the screen. Both become
    // iconDock, so the last key does not return to its earlier iconGrid.
    const ShowcaseTimeline icon = showcaseWithAppIconMedia(video, "/icon.png");
    EXPECT_EQ(icon.settings.iconImage, "/icon.png");
    EXPECT_EQ(icon.settings.screen, ShowcaseScreenSource(AppIconScreen{}));
    EXPECT_EQ(anchorsOf(icon), (std::vector<ShowcaseAnchor>{ShowcaseAnchor::iconDock, ShowcaseAnchor::deviceCenter,
                                                            ShowcaseAnchor::iconDock}));
}

TEST(ShowcaseScreenMediaTest, ExtensionsAndIconLikeSizes) {
    EXPECT_EQ(showcaseExtensionOf("/Users/me/Clip.MOV"), "mov");
    EXPECT_EQ(showcaseExtensionOf("/tmp/README"), "");
    // The dot in the folder name a.b must not count, and the result is lower case.
    EXPECT_EQ(showcaseExtensionOf("C:\\a.b\\photo.JPG"), "jpg");
    EXPECT_TRUE(showcaseScreenPictureExtensions().count("png"));
    EXPECT_TRUE(showcaseLooksLikeAppIcon(1024, 1024));
    // 1024 × 1000 fails for not being square, 63 × 63 for being too small.
    EXPECT_FALSE(showcaseLooksLikeAppIcon(1024, 1000));
    EXPECT_FALSE(showcaseLooksLikeAppIcon(63, 63));
}

}  // namespace
}  // namespace vd
