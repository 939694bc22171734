// What a device screen shows: the home screen with the user's icon, a still picture or a video.
#pragma once

#include "framework/values/json.h"
#include "services/showcase/timeline/showcase_setting_kinds.h"

#include <cstdint>
#include <string>
#include <variant>

namespace vd {

enum class ShowcaseScreenKind { appIcon, picture, video };

struct AppIconScreen {
    bool operator==(const AppIconScreen&) const = default;
};

struct PictureScreen {
    std::string path{};  // local path as the user gave it
    bool operator==(const PictureScreen&) const = default;
};

struct VideoScreen {
    std::string path{};
    int64_t startMs = 0;  // where in the video the clip starts, >= 0
    ShowcaseClipEnd end = ShowcaseClipEnd::loop;
    bool operator==(const VideoScreen&) const = default;
};

using ShowcaseScreenSource = std::variant<AppIconScreen, PictureScreen, VideoScreen>;

ShowcaseScreenKind showcaseScreenKind(const ShowcaseScreenSource& source);
size_t showcaseScreenHash(const ShowcaseScreenSource& source);

// The screen object, or null for the App icon screen (which is written as no member).
Json showcaseScreenToJson(const ShowcaseScreenSource& source);
// Never fails: anything unusable is the App icon screen.
ShowcaseScreenSource showcaseScreenFromJson(const Json& value);

}  // namespace vd
