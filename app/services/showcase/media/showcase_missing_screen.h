// What the window and an agent are told when a device screen's picture or video is not there:
// the same words in both places.
#pragma once

#include "services/showcase/timeline/showcase_settings.h"

#include <QString>

#include <string>
#include <vector>

namespace vd {

// The last segment of a path after "/" or "\".
QString showcaseScreenFileName(const std::string& path);

// "<file name> could not be found. The App icon screen is shown instead.", in the current language.
// UI thread only, as every localised text.
QString showcaseMissingScreenText(const std::string& path);

// The paths of the picture and video screens (the outer one only when `outerShown`) that name no
// regular file, each once, in the order main, outer. Reads the file system: call it off the UI thread.
std::vector<std::string> showcaseMissingScreenPaths(const ShowcaseSettings& settings, bool outerShown);

}  // namespace vd
