// Timeline JSON as clients send it: reading never throws, and whatever is read writes back to
// JSON that reads back equal (a neutral grade and props that are off come back as none).
#include "services/showcase/timeline/showcase_preset.h"
#include "services/showcase/timeline/showcase_timeline.h"
#include "services/showcase/timeline/showcase_unread_members.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "timeline_json: %s\n", what);
    std::abort();
}

// What a write and a read give back for `timeline`: the members the writer leaves out read as none.
vd::ShowcaseTimeline expectedAfterWrite(vd::ShowcaseTimeline timeline) {
    vd::ShowcaseSettings& s = timeline.settings;
    if (s.grade && s.grade->isNeutral()) s.grade.reset();
    if (s.props && !s.props->isOn()) s.props.reset();
    return timeline;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)vd::decodeShowcasePreset(text, {"phone_island", "macbook_pro"});
    const vd::Json json = vd::Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) return 0;
    const vd::ShowcaseTimeline read = vd::ShowcaseTimeline::fromJson(json);
    const vd::Json written = read.toJson();
    const std::string dumped = written.dump();
    const vd::ShowcaseTimeline again = vd::ShowcaseTimeline::fromJson(vd::Json::parse(dumped));
    require(again == expectedAfterWrite(read), "a written timeline reads back different");
    require(again.hash() == expectedAfterWrite(read).hash(), "equal timelines hash apart");
    require(again.toJson() == written, "a second write differs from the first");
    (void)vd::showcaseUnreadMembers(json);
    return 0;
}
