/*
 * Checks the pure functions that put a fill or picture into a showcase's backdrop or wallpaper.
 * Each takes a timeline and returns a changed copy, so a test can chain results and compare them
 * with earlier values. A solid backdrop colour is stored as a key in the track, while gradients
 * and pictures live in the settings.
 */
#include "ui/showcase/backdrop/showcase_backdrop_edits.h"

#include "services/showcase/library/showcase_starter.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

using Track = ShowcaseTrack<ShowcaseBackdropKey>;

// The duration is fixed at 6000 ms, which the case past the end relies on. Only the requested
// gradient or picture is set in the change; copyWith leaves the other settings as they were.
ShowcaseTimeline withBackdrop(Track keys, bool gradient, bool image) {
    ShowcaseTimeline timeline;
    timeline.settings = timeline.settings.copyWith({.durationMs = 6000});
    timeline.backdrop = std::move(keys);
    ShowcaseSettingsChange change;
    if (gradient) change.backdropGradient = showcaseDefaultWallpaperPreview();
    if (image) change.backdropImage = std::string("/pictures/wall.jpg");
    timeline.settings = timeline.settings.copyWith(change);
    return timeline;
}

ShowcaseKeyframe<ShowcaseBackdropKey> key(int64_t t, uint32_t colour, ShowcaseEasing easing = ShowcaseEasing::ease()) {
    return {t, ShowcaseBackdropKey{colour}, easing};
}

TEST(ShowcaseBackdropEditsTest, ASolidColourGoesIntoTheColourTrackAndClearsGradientAndPicture) {
    const FillStyle red = SolidFill{0xFFFF0000u};
    struct Case {
        const char* name;
        Track keys;
        int64_t atMs;
        // Tells whether the gesture began on an empty track; nullopt leaves that to be judged from
        // the track itself. With true, a key at 0 and the playhead at 2000, the colour replaces
        // the key at 0 instead of adding one at 2000, so a drag that writes repeatedly ends with
        // one key.
        std::optional<bool> unkeyed;
        Track expected;
    };
    const std::vector<Case> cases = {
        {"empty track: one key at 0", {}, 2000, std::nullopt, {key(0, 0xFFFF0000u)}},
        {"keys at 0 and 3000, playhead 1500: a key between",
         {key(0, 0xFF000000u), key(3000, 0xFFFFFFFFu)},
         1500,
         std::nullopt,
         {key(0, 0xFF000000u), key(1500, 0xFFFF0000u), key(3000, 0xFFFFFFFFu)}},
        {"a key at the playhead is replaced, keeping its easing",
         {key(0, 0xFF000000u), key(2000, 0xFF00FF00u, ShowcaseEasing::hold())},
         2000,
         std::nullopt,
         {key(0, 0xFF000000u), key(2000, 0xFFFF0000u, ShowcaseEasing::hold())}},
        {"a gesture that began on an empty track writes at 0",
         {key(0, 0xFF000000u)},
         2000,
         true,
         {key(0, 0xFFFF0000u)}},
        {"past the end the key lands on the end",
         {key(0, 0xFF000000u)},
         9000,
         std::nullopt,
         {key(0, 0xFF000000u), key(6000, 0xFFFF0000u)}},
    };
    // Every case starts with both a gradient and a picture set, so the last two checks show that
    // the colour removed them.
    for (const Case& c : cases) {
        const ShowcaseTimeline next =
            showcaseWithBackdropFill(withBackdrop(c.keys, true, true), red, c.atMs, c.unkeyed);
        EXPECT_EQ(next.backdrop, c.expected) << c.name;
        EXPECT_FALSE(next.settings.backdropGradient) << c.name;
        EXPECT_FALSE(next.settings.backdropImage) << c.name;
    }
}

TEST(ShowcaseBackdropEditsTest, AGradientKeepsTheColourKeysAndAPictureKeepsEverythingElse) {
    const Track keys = {key(0, 0xFF000000u), key(3000, 0xFFFFFFFFu)};
    GradientFill gradient = showcaseDefaultWallpaperPreview();
    gradient.angle = 0.5;
    // The time of 1000 has no effect on the track: a gradient is not keyed, so no key appears
    // there. The picture is cleared because it would otherwise cover the gradient.
    const ShowcaseTimeline withGradient = showcaseWithBackdropFill(withBackdrop(keys, false, true), gradient, 1000);
    EXPECT_EQ(withGradient.backdrop, keys);
    EXPECT_EQ(withGradient.settings.backdropGradient, gradient);
    EXPECT_FALSE(withGradient.settings.backdropImage);
    EXPECT_EQ(showcaseCurrentBackdropFill(withGradient, 0), FillStyle(gradient));

    // The gradient set above stays stored beneath the picture, so it is not lost, but the current
    // fill is empty.
    const ShowcaseTimeline withPicture = showcaseWithBackdropImage(withGradient, "/pictures/sea.jpg");
    EXPECT_EQ(withPicture.settings.backdropImage, std::string("/pictures/sea.jpg"));
    EXPECT_EQ(withPicture.settings.backdropGradient, gradient);
    EXPECT_EQ(withPicture.backdrop, keys);
    EXPECT_FALSE(showcaseCurrentBackdropFill(withPicture, 0));  // nothing marked while a picture shows

    // With no keys, gradient or picture, the current fill falls back to this default colour.
    EXPECT_EQ(showcaseCurrentBackdropFill(withBackdrop({}, false, false), 0), FillStyle(SolidFill{0xFFE8E4DCu}));
}

TEST(ShowcaseBackdropEditsTest, WallpaperChoicesFollowTheirPrecedence) {
    const FillStyle blue = SolidFill{0xFF0000FFu};
    // Each step below starts from the result of an earlier one, so the checks cover what is kept
    // as well as what is set.
    const ShowcaseTimeline base;
    const ShowcaseTimeline filled = showcaseWithWallpaper(base, blue);
    EXPECT_EQ(filled.settings.wallpaperFill, blue);
    EXPECT_FALSE(filled.settings.wallpaperImage);

    // A photo keeps the fill in the settings; a fill given with it is not used.
    const ShowcaseTimeline photo = showcaseWithWallpaper(filled, FillStyle(SolidFill{0xFFFF0000u}), "/p/a.jpg");
    EXPECT_EQ(photo.settings.wallpaperFill, blue);
    EXPECT_EQ(photo.settings.wallpaperImage, std::string("/p/a.jpg"));

    // The same fill without a photo does count, and it removes the photo.
    const ShowcaseTimeline refilled = showcaseWithWallpaper(photo, FillStyle(SolidFill{0xFFFF0000u}));
    EXPECT_FALSE(refilled.settings.wallpaperImage);

    // Giving neither a fill nor a photo returns to the default by clearing both.
    const ShowcaseTimeline defaulted = showcaseWithWallpaper(photo);
    EXPECT_FALSE(defaulted.settings.wallpaperFill);
    EXPECT_FALSE(defaulted.settings.wallpaperImage);
}

}  // namespace
}  // namespace vd
