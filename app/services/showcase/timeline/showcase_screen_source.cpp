/*
 * Converts a screen source to its kind, a hash and JSON, branching on which alternative the
 * variant holds. The writer drops a zero start and a looping end, and the reader supplies exactly
 * those values when they are absent.
 */
#include "services/showcase/timeline/showcase_screen_source.h"

#include "framework/values/hash_combine.h"
#include "services/showcase/timeline/showcase_json_read.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace vd {

ShowcaseScreenKind showcaseScreenKind(const ShowcaseScreenSource& source) {
    // The cast works only while the enumeration and the variant list their entries in the same
    // order; reorder or extend both together.
    return static_cast<ShowcaseScreenKind>(source.index());
}

size_t showcaseScreenHash(const ShowcaseScreenSource& source) {
    // Starting from the index gives a picture and a video with the same path different starting
    // values.
    size_t h = source.index();
    if (const auto* picture = std::get_if<PictureScreen>(&source))
        h = hashCombine(h, std::hash<std::string>{}(picture->path));
    if (const auto* video = std::get_if<VideoScreen>(&source)) {
        h = hashCombine(h, std::hash<std::string>{}(video->path));
        h = hashCombine(h, std::hash<int64_t>{}(video->startMs));
        h = hashCombine(h, static_cast<size_t>(video->end));
    }
    return h;
}

Json showcaseScreenToJson(const ShowcaseScreenSource& source) {
    if (const auto* picture = std::get_if<PictureScreen>(&source))
        return Json{{"mode", "picture"}, {"path", picture->path}};
    if (const auto* video = std::get_if<VideoScreen>(&source)) {
        Json json{{"mode", "video"}, {"path", video->path}};
        if (video->startMs != 0) json["startMs"] = video->startMs;
        if (video->end != ShowcaseClipEnd::loop) json["end"] = "hold";
        return json;
    }
    return nullptr;
}

ShowcaseScreenSource showcaseScreenFromJson(const Json& value) {
    using namespace showcase_json;
    const std::optional<std::string> path = nonEmptyText(member(value, "path"));
    // The path is checked before the mode, so a "video" without a usable path is the App icon
    // screen.
    if (!path) return AppIconScreen{};
    const std::optional<std::string> mode = text(member(value, "mode"));
    if (mode == "picture") return PictureScreen{*path};
    // An absent mode also compares unequal to "video" and ends here.
    if (mode != "video") return AppIconScreen{};
    const int64_t start = roundedInteger(member(value, "startMs")).value_or(0);
    const ShowcaseClipEnd end = text(member(value, "end")) == "hold" ? ShowcaseClipEnd::hold : ShowcaseClipEnd::loop;
    // A negative start is raised to 0, so -500 plays from the beginning.
    return VideoScreen{*path, start > 0 ? start : 0, end};
}

}  // namespace vd
