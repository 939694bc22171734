// The timeline operations behind every backdrop and wallpaper pick: the inspector's rows, the
// floating panels and the screen media commits all change the Showcase through these.
#pragma once

#include "core/fill/fill_style.h"
#include "core/fill/gradient_fill.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vd {

// The picture becomes the backdrop; the gradient and the colour keys stay for when it is removed.
ShowcaseTimeline showcaseWithBackdropImage(const ShowcaseTimeline& timeline, const std::string& path);

// A solid colour goes into the colour track (at 0 ms when the track counts as keyless, else at
// `atMs`) and clears the gradient and the picture; a gradient replaces the gradient and clears the
// picture, leaving the colour keys. `unkeyed` overrides whether the track counts as keyless (a
// gesture judges by the track it started on).
ShowcaseTimeline showcaseWithBackdropFill(const ShowcaseTimeline& timeline, const FillStyle& fill, int64_t atMs,
                                          std::optional<bool> unkeyed = std::nullopt);

// Neither given: back to the default wallpaper. An image wins over a fill and keeps the fill
// already set; a fill alone replaces the fill and clears the picture.
ShowcaseTimeline showcaseWithWallpaper(const ShowcaseTimeline& timeline,
                                       const std::optional<FillStyle>& fill = std::nullopt,
                                       const std::optional<std::string>& image = std::nullopt);

// The preview of the home screen's own wallpaper, shown on the "Default wallpaper" tile.
GradientFill showcaseDefaultWallpaperPreview();

// What the pickers mark as the current backdrop: none while a picture is the backdrop; else the
// gradient; else the colour at `atMs`.
std::optional<FillStyle> showcaseCurrentBackdropFill(const ShowcaseTimeline& timeline, double atMs);

}  // namespace vd
