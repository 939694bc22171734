/*
 * Copies, hashes and converts a whole timeline to and from JSON. writeTrack and readTrack do the
 * work for one track whatever its key type, relying on the key's own toJson and fromJson. Reading
 * settles the settings first, because their duration decides which keys a track may keep. A new
 * track has to be added to copyWith, hash, toJson and fromJson by hand; only the defaulted
 * equality picks it up by itself.
 */
#include "services/showcase/timeline/showcase_timeline.h"

#include "services/showcase/timeline/showcase_json_read.h"
#include "services/showcase/timeline/showcase_json_write.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_set>

namespace vd {
namespace {

template <typename Key>
void writeTrack(Json& tracks, const char* name, const ShowcaseTrack<Key>& track) {
    // An empty track leaves no member behind, and readTrack turns a missing member back into an
    // empty track, so the round trip holds.
    if (track.empty()) return;
    Json keys = Json::array();
    keys.get_ref<Json::array_t&>().reserve(track.size());
    for (const ShowcaseKeyframe<Key>& key : track)
        keys.push_back(showcase_json::jsonObject("t", key.tMs, "e", key.easing.toJson(), "v", key.value.toJson()));
    tracks[name] = std::move(keys);
}

// The first valid key of each whole millisecond within 0..duration, sorted by time.
template <typename Key>
ShowcaseTrack<Key> readTrack(const Json& tracks, const char* name, int64_t durationMs) {
    using namespace showcase_json;
    ShowcaseTrack<Key> track;
    const Json* items = member(tracks, name);
    if (items == nullptr || !items->is_array()) return track;
    // Times already used by an accepted key. Keys at 99.8 and 100.2 both round to 100, and the one
    // that comes first in the input wins.
    std::unordered_set<int64_t> taken;
    for (const Json& item : *items) {
        if (!item.is_object()) continue;
        const std::optional<int64_t> t = roundedInteger(member(item, "t"));
        // Both ends are allowed: with a duration of 6000, keys at 0 and 6000 stay and one at 6001
        // is dropped.
        if (!t || *t < 0 || *t > durationMs || taken.contains(*t)) continue;
        const Json* valueMember = member(item, "v");
        if (valueMember == nullptr) continue;
        std::optional<Key> value = Key::fromJson(*valueMember);
        if (!value) continue;
        const Json* easing = member(item, "e");
        // The time is claimed only once the value has been read. Claimed earlier, a key with an
        // unusable value would block a good key later in the input at the same millisecond.
        taken.insert(*t);
        track.push_back({*t, std::move(*value), easing ? ShowcaseEasing::fromJson(*easing) : ShowcaseEasing::ease()});
    }
    // Input may come in any order, while users of a track such as showcaseLaneLayout need it
    // sorted by time. No two times are equal here, so they strictly increase.
    std::stable_sort(track.begin(), track.end(), [](const auto& a, const auto& b) { return a.tMs < b.tMs; });
    return track;
}

}  // namespace

// A track is replaced whole, never merged: nullopt keeps the current one, and an empty track
// clears it. Tracks are not checked against new settings, so after shortening the duration, later
// keys stay in the copy until it is written and read back.
ShowcaseTimeline ShowcaseTimeline::copyWith(std::optional<ShowcaseSettings> newSettings,
                                            std::optional<ShowcaseTrack<ShowcaseOrbitKey>> newOrbit,
                                            std::optional<ShowcaseTrack<ShowcaseFreeKey>> newFree,
                                            std::optional<ShowcaseTrack<ShowcaseLensKey>> newLens,
                                            std::optional<ShowcaseTrack<ShowcasePoseKey>> newDevice,
                                            std::optional<ShowcaseTrack<ShowcaseIconKey>> newIcon,
                                            std::optional<ShowcaseTrack<ShowcaseBackdropKey>> newBackdrop,
                                            std::optional<ShowcaseTrack<ShowcaseFoldKey>> newFold,
                                            std::optional<ShowcaseTrack<ShowcaseBlurKey>> newBlur) const {
    return {newSettings ? std::move(*newSettings) : settings,
            newOrbit ? std::move(*newOrbit) : orbit,
            newFree ? std::move(*newFree) : free,
            newLens ? std::move(*newLens) : lens,
            newDevice ? std::move(*newDevice) : device,
            newIcon ? std::move(*newIcon) : icon,
            newBackdrop ? std::move(*newBackdrop) : backdrop,
            newFold ? std::move(*newFold) : fold,
            newBlur ? std::move(*newBlur) : blur};
}

size_t ShowcaseTimeline::hash() const {
    size_t h = settings.hash();
    h = hashCombine(h, showcaseTrackHash(orbit));
    h = hashCombine(h, showcaseTrackHash(free));
    h = hashCombine(h, showcaseTrackHash(lens));
    h = hashCombine(h, showcaseTrackHash(device));
    h = hashCombine(h, showcaseTrackHash(icon));
    h = hashCombine(h, showcaseTrackHash(backdrop));
    h = hashCombine(h, showcaseTrackHash(fold));
    return hashCombine(h, showcaseTrackHash(blur));
}

Json ShowcaseTimeline::toJson() const {
    // Starts as an object so that "tracks" is written as {} rather than null when no track has
    // keys.
    Json tracks = Json::object();
    writeTrack(tracks, "orbit", orbit);
    writeTrack(tracks, "free", free);
    writeTrack(tracks, "lens", lens);
    writeTrack(tracks, "device", device);
    writeTrack(tracks, "icon", icon);
    writeTrack(tracks, "backdrop", backdrop);
    writeTrack(tracks, "fold", fold);
    writeTrack(tracks, "blur", blur);
    return Json{{"v", 1}, {"settings", settings.toJson()}, {"tracks", std::move(tracks)}};
}

ShowcaseTimeline ShowcaseTimeline::fromJson(const Json& value) {
    using showcase_json::member;
    ShowcaseTimeline timeline;
    // The result is built up from a default timeline, so returning early still hands back a
    // complete value.
    if (!value.is_object()) return timeline;
    const Json* settings = member(value, "settings");
    timeline.settings = settings ? ShowcaseSettings::fromJson(*settings) : ShowcaseSettings{};
    const Json* tracksMember = member(value, "tracks");
    // Stands in for a missing or mistyped "tracks", so the reads below need no case of their own
    // and each gives an empty track.
    static const Json kNoTracks = Json::object();
    const Json& tracks = tracksMember && tracksMember->is_object() ? *tracksMember : kNoTracks;
    // Must come after the settings are read. Without settings the default of 6000 ms applies, and
    // a key at 7000 is dropped.
    const int64_t duration = timeline.settings.durationMs;
    timeline.orbit = readTrack<ShowcaseOrbitKey>(tracks, "orbit", duration);
    timeline.free = readTrack<ShowcaseFreeKey>(tracks, "free", duration);
    timeline.lens = readTrack<ShowcaseLensKey>(tracks, "lens", duration);
    timeline.device = readTrack<ShowcasePoseKey>(tracks, "device", duration);
    timeline.icon = readTrack<ShowcaseIconKey>(tracks, "icon", duration);
    timeline.backdrop = readTrack<ShowcaseBackdropKey>(tracks, "backdrop", duration);
    timeline.fold = readTrack<ShowcaseFoldKey>(tracks, "fold", duration);
    timeline.blur = readTrack<ShowcaseBlurKey>(tracks, "blur", duration);
    return timeline;
}

}  // namespace vd
