/*
 * Copies keys out of a timeline and pastes them at another time. Copying turns absolute times into
 * offsets from the earliest key found; pasting adds those offsets to the requested time and
 * inserts the keys one by one through showcaseWithKeyframe. The input timeline is left as it was,
 * so the caller has to store the one in the result.
 */
#include "services/showcase/editing/showcase_key_clipboard.h"

#include "services/showcase/editing/showcase_timeline_edits.h"

#include <algorithm>
#include <stdexcept>

namespace vd {

const NotifierProvider<ShowcaseKeyClipboardNotifier> showcaseKeyClipboardProvider;

std::vector<ShowcaseCopiedKey> showcaseCopyKeys(const ShowcaseTimeline& timeline,
                                                const std::vector<ShowcaseKeyRef>& refs) {
    std::vector<ShowcaseKeyRef> unique;
    for (const ShowcaseKeyRef& ref : refs) {
        if (std::find(unique.begin(), unique.end(), ref) == unique.end()) unique.push_back(ref);
    }
    std::vector<std::pair<ShowcaseTrackId, ShowcaseAnyKeyframe>> noted;
    for (const ShowcaseKeyRef& ref : unique) {
        const std::vector<ShowcaseAnyKeyframe> keys = showcaseTrackKeys(timeline, ref.track);
        // A ref whose time holds no key on its track is skipped, so an outdated selection copies
        // fewer keys, or none.
        const auto key = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.tMs == ref.tMs; });
        if (key != keys.end()) noted.emplace_back(ref.track, *key);
    }
    if (noted.empty()) return {};
    int64_t earliest = noted.front().second.tMs;
    for (const auto& [track, key] : noted) earliest = std::min(earliest, key.tMs);
    std::vector<ShowcaseCopiedKey> copied;
    // Keys at 1200 and 2000 ms get offsets 0 and 800, whatever tracks they are on.
    for (const auto& [track, key] : noted) copied.push_back({track, key.tMs - earliest, key.value, key.easing});
    std::stable_sort(copied.begin(), copied.end(),
                     [](const auto& a, const auto& b) { return a.offsetMs < b.offsetMs; });
    return copied;
}

ShowcasePasteResult showcasePasteKeys(const ShowcaseTimeline& timeline, const std::vector<ShowcaseCopiedKey>& keys,
                                      int64_t atMs) {
    ShowcasePasteResult result{{}, 0, timeline};
    const int64_t duration = timeline.settings.durationMs;
    for (const ShowcaseCopiedKey& key : keys) {
        const int64_t t = atMs + key.offsetMs;
        // Tested here because showcaseWithKeyframe would clamp a late key onto the end. With a
        // length of 5000, offset 800 pasted at 4500 gives 5300 and is left out.
        if (t < 0 || t > duration) {
            ++result.leftOut;
            continue;
        }
        try {
            result.timeline = showcaseWithKeyframe(result.timeline, key.track, {t, key.value, key.easing});
        } catch (const std::invalid_argument&) {
            // A camera key copied in the other camera mode.
            ++result.leftOut;
            continue;
        }
        result.pasted.push_back({key.track, t});
    }
    return result;
}

std::optional<std::string> showcasePasteNotice(const ShowcasePasteResult& result) {
    // Tested before leftOut, so pasting an empty clipboard gives this notice too.
    if (result.pasted.empty()) return "The copied keyframes do not fit here.";
    if (result.leftOut > 0) return std::to_string(result.leftOut) + " copied keyframes did not fit and were left out.";
    return std::nullopt;
}

}  // namespace vd
