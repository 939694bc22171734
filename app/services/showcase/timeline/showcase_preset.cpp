/*
 * Turns a timeline into preset text and back, and supplies the file name and error text that go
 * with it. Decoding runs from cheap checks to costly ones: nesting, syntax, wrapper, version, then
 * the timeline and its device, and the first failure decides the result.
 */
#include "services/showcase/timeline/showcase_preset.h"

#include "framework/io/atomic_file_write.h"
#include "framework/values/json_nesting.h"
#include "services/showcase/timeline/showcase_text.h"

#include <nlohmann/json.hpp>

namespace vd {
namespace {

constexpr std::string_view kFormat = "tessaryn.showcase";

bool isFileNameBreaker(char c) {
    switch (c) {
        case '\\':
        case '/':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string encodeShowcasePreset(const ShowcaseTimeline& timeline) {
    const Json wrapper{{"format", kFormat}, {"version", 1}, {"timeline", timeline.toJson()}};
    return wrapper.dump(2);
}

// The device is looked up after ShowcaseTimeline::fromJson has run, so the set must hold the
// identifiers that decoding yields.
ShowcasePresetResult decodeShowcasePreset(std::string_view text, const std::set<std::string>& knownDeviceIds) {
    // A preset nests a few levels; a file nested far deeper is no preset and would overflow the parser's stack.
    if (!jsonNestingWithin(text, 64)) return ShowcasePresetUnreadable{};
    // With exceptions switched off by the last argument, a syntax error comes back as a discarded
    // value.
    const Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) return ShowcasePresetUnreadable{};
    if (!parsed.is_object()) return ShowcasePresetNotAPreset{};
    const auto format = parsed.find("format");
    // The type test must precede get_ref, which throws when the value is not a string.
    if (format == parsed.end() || !format->is_string() || format->get_ref<const std::string&>() != kFormat)
        return ShowcasePresetNotAPreset{};
    const auto timeline = parsed.find("timeline");
    if (timeline == parsed.end() || !timeline->is_object()) return ShowcasePresetNotAPreset{};
    const auto version = parsed.find("version");
    // A version written as 1.0 is a floating-point number to the parser and is refused here.
    if (version == parsed.end() || !version->is_number_integer()) return ShowcasePresetNotAPreset{};
    // Unsigned values are compared as unsigned: 9223372036854775808 read as int64_t would turn
    // negative and pass for an old version.
    const bool tooNew = version->is_number_unsigned() ? version->get<uint64_t>() > 1 : version->get<int64_t>() > 1;
    if (tooNew) return ShowcasePresetTooNew{};
    ShowcaseTimeline decoded = ShowcaseTimeline::fromJson(*timeline);
    if (!knownDeviceIds.contains(decoded.settings.deviceId)) return ShowcasePresetUnknownDevice{};
    return ShowcasePresetOk{std::move(decoded)};
}

std::optional<std::string> showcasePresetErrorMessage(const ShowcasePresetResult& result) {
    if (std::holds_alternative<ShowcasePresetOk>(result)) return std::nullopt;
    if (std::holds_alternative<ShowcasePresetUnknownDevice>(result))
        return "This preset uses a device this version does not have.";
    if (std::holds_alternative<ShowcasePresetTooNew>(result))
        return "This preset was made by a newer version of the app. Update to open it.";
    // Text that is not JSON and JSON without the wrapper share this message.
    return "This file is not a Showcase preset.";
}

std::string showcasePresetFileName(std::string_view name) {
    const std::string trimmed = showcaseTrimWhiteSpace(name);
    std::string result;
    bool inRun = false;
    for (const char c : trimmed) {
        if (isFileNameBreaker(c)) {
            // Only the first breaker of a run adds a dash, so "a:/b" gives "a-b". A dash already
            // in the name does not start a run: "a-:b" gives "a--b".
            if (!inRun) result += '-';
            inRun = true;
        } else {
            result += c;
            inRun = false;
        }
    }
    if (result.empty()) result = "Preset";
    return result + ".tnshowcase";
}

void saveShowcasePreset(const std::filesystem::path& path, const ShowcaseTimeline& timeline) {
    // The whole text is built before the writer is called, so a failed encoding leaves the path
    // untouched.
    writeFileAtomically(path, encodeShowcasePreset(timeline));
}

}  // namespace vd
