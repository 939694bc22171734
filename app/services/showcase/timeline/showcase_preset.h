// The Showcase preset file: one timeline in timeline JSON v1 inside a small wrapper naming the
// format and its version, saved as "<name>.tnshowcase".
#pragma once

#include "services/showcase/timeline/showcase_timeline.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace vd {

struct ShowcasePresetOk {
    ShowcaseTimeline timeline{};
};
struct ShowcasePresetUnknownDevice {};
struct ShowcasePresetTooNew {};
struct ShowcasePresetNotAPreset {};
struct ShowcasePresetUnreadable {};

using ShowcasePresetResult = std::variant<ShowcasePresetOk, ShowcasePresetUnknownDevice, ShowcasePresetTooNew,
                                          ShowcasePresetNotAPreset, ShowcasePresetUnreadable>;

// {"format": "tessaryn.showcase", "version": 1, "timeline": ...} indented by two spaces.
std::string encodeShowcasePreset(const ShowcaseTimeline& timeline);

// Never throws on content: text that is not JSON is unreadable; JSON without the wrapper is not a
// preset; a version above 1 is too new; a device outside `knownDeviceIds` (after the "laptop"
// alias) is unknown.
ShowcasePresetResult decodeShowcasePreset(std::string_view text, const std::set<std::string>& knownDeviceIds);

// The text shown for a result that opens nothing, none for ShowcasePresetOk.
std::optional<std::string> showcasePresetErrorMessage(const ShowcasePresetResult& result);

// `name` trimmed, each run of \ / : * ? " < > | made one "-", "Preset" when empty, plus
// ".tnshowcase".
std::string showcasePresetFileName(std::string_view name);

// Writes the preset text so that a crash leaves the old file or the new one whole. Throws
// std::runtime_error naming the path and the cause.
void saveShowcasePreset(const std::filesystem::path& path, const ShowcaseTimeline& timeline);

}  // namespace vd
