// What the screen-source controls do: put a picture, a video or the app icon on a device screen
// as one timeline edit (turning the orbit camera's anchor towards what the screen shows), tell
// media kinds apart, read a picture's size from its header and derive a backdrop from a screen
// picture.
#pragma once

#include "core/fill/gradient_fill.h"
#include "framework/async/task.h"
#include "services/showcase/renderer/showcase_icon_slots.h"
#include "services/showcase/timeline/showcase_anchor.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <QSize>

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace vd {

ShowcaseTimeline showcaseWithScreenMedia(const ShowcaseTimeline& timeline, ShowcaseScreenKind kind,
                                         const std::string& path, ShowcaseScreenSlot slot);
// Orbit keys anchored at the icon turn to the screen (anchor deviceScreen), or keys anchored at
// the screen turn to the given anchor; the timeline itself when no key changes.
ShowcaseTimeline showcaseWithAnchorFor(const ShowcaseTimeline& timeline, ShowcaseAnchor anchor);
// The app icon picture set to path and both screens back on the home screen.
ShowcaseTimeline showcaseWithAppIconMedia(const ShowcaseTimeline& timeline, const std::string& path);

// The lower-case extension of the file name, or "".
std::string showcaseExtensionOf(const std::string& path);
const std::set<std::string>& showcaseScreenPictureExtensions();
bool showcaseCanPlayScreenVideo();
// Square within 2 % and at least 64 pixels a side.
bool showcaseLooksLikeAppIcon(int width, int height);

// The picture's size from its header alone, or none.
std::optional<QSize> showcaseReadPictureSize(const std::string& path);
// A backdrop gradient from a screen picture decoded 128 pixels wide on a worker, or none: for a
// path that names no regular file, a file over the picture file cap, a header stating more than
// maxPixels, or bytes that do not decode. Resumes on the awaiting thread.
Task<std::optional<GradientFill>> showcaseScreenBackdropLoad(std::string path, std::int64_t maxPixels);

}  // namespace vd
