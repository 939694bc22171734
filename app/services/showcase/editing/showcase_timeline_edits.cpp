/*
 * Edits a timeline as a value: each edit takes the current one and returns a changed copy. A lane
 * id is resolved to its typed key list in onTrack, where the camera lane means the orbit or the
 * free list according to the camera mode, and edit runs a generic callback on that list in the
 * copy. Keys are found by exact time; inserting or moving onto an occupied time replaces the key
 * there, and the lane is sorted again. Switching the camera mode samples the evaluated camera at
 * each old key and rebuilds it in the other form.
 */
#include "services/showcase/editing/showcase_timeline_edits.h"

#include "services/showcase/camera/showcase_framing.h"
#include "services/showcase/scene/showcase_evaluator.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

namespace vd {
namespace {

// The type of a list's key values, used to pick the matching alternative out of a
// ShowcaseKeyValue.
template <typename List>
using KeyOf = decltype(std::declval<List&>()[0].value);

// Applies `fn` to the list the lane addresses, as const as the timeline is.
template <typename Timeline, typename Fn>
void onTrack(Timeline& timeline, ShowcaseTrackId track, Fn&& fn) {
    switch (track) {
        case ShowcaseTrackId::camera:
            // Only the current mode's list is reached. The callback must compile for the key types
            // of all lanes, since the lane is known only at run time.
            if (timeline.settings.cameraMode == ShowcaseCameraMode::orbit) {
                fn(timeline.orbit);
            } else {
                fn(timeline.free);
            }
            break;
        case ShowcaseTrackId::lens:
            fn(timeline.lens);
            break;
        case ShowcaseTrackId::device:
            fn(timeline.device);
            break;
        case ShowcaseTrackId::icon:
            fn(timeline.icon);
            break;
        case ShowcaseTrackId::backdrop:
            fn(timeline.backdrop);
            break;
        case ShowcaseTrackId::fold:
            fn(timeline.fold);
            break;
        case ShowcaseTrackId::blur:
            fn(timeline.blur);
            break;
    }
}

// Applies `fn` to the list the lane addresses in a copy of the timeline.
template <typename Fn>
ShowcaseTimeline edit(const ShowcaseTimeline& timeline, ShowcaseTrackId track, Fn&& fn) {
    ShowcaseTimeline next = timeline;
    onTrack(next, track, fn);
    return next;
}

template <typename List>
void sortByTime(List& list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.tMs < b.tMs; });
}

int64_t clampTime(const ShowcaseTimeline& timeline, int64_t t) {
    // std::clamp needs a length of zero or more; a negative one would put the upper bound below
    // the lower.
    return std::clamp<int64_t>(t, 0, timeline.settings.durationMs);
}

template <typename List>
void dropPast(List& list, int64_t duration) {
    std::erase_if(list, [&](const auto& key) { return key.tMs > duration; });
}

double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

ShowcaseFreeKey freeKeyOf(const ShowcaseCamera& camera, double c) {
    // The distance to the target is stored divided by c: with c = 2, a camera 3 units away is
    // stored 1.5 units away. Direction, roll and focal length do not depend on c.
    return {camera.target + (camera.position - camera.target) / c, camera.target, degrees(camera.roll),
            camera.focalLengthMm};
}

// Rebuilds an orbit key from a camera. It picks the anchor nearest the camera's target, splits the
// camera's offset from that anchor into a part along the view and a sideways part, and stores the
// first divided by c and the second relative to the view size. The pose must be the one at the
// key's time, because the anchors move with the device.
ShowcaseOrbitKey orbitKeyOf(const ShowcaseCamera& camera, const ShowcaseStage& stage, const ShowcasePoseKey& pose,
                            double r, double c) {
    const std::optional<ShowcaseCameraBasis> basis = showcaseCameraBasis(camera);
    // A camera on its own target has no view to keep: look at the device centre from the front.
    if (!basis) return ShowcaseOrbitKey{}.copyWith({}, {}, {}, {}, {}, {}, {}, camera.focalLengthMm);
    const glm::dvec3 back = -basis->forward;
    const glm::dmat4 poseMatrix = showcasePoseMatrix(pose);
    std::optional<ShowcaseAnchor> chosen;
    double nearest = 0;
    for (const ShowcaseAnchor anchor : {ShowcaseAnchor::iconDock, ShowcaseAnchor::iconGrid,
                                        ShowcaseAnchor::deviceCenter, ShowcaseAnchor::deviceScreen}) {
        const glm::dvec3 p = glm::dvec3(poseMatrix * glm::dvec4(stage.anchorLocal(anchor, std::nullopt), 1.0));
        // An anchor behind the camera, or less than 0.03 in front of it, leaves no usable orbit
        // distance.
        if (glm::dot(camera.position - p, back) < 0.03) continue;
        const double distance = glm::distance(p, camera.target);
        // The strict comparison keeps the anchor listed first when two are equally near.
        if (!chosen || distance < nearest) {
            chosen = anchor;
            nearest = distance;
        }
    }
    const ShowcaseAnchor anchor = chosen.value_or(ShowcaseAnchor::deviceCenter);
    const glm::dvec3 v = camera.position - stage.anchorWorld(anchor, pose, std::nullopt);
    // The floor matters for the deviceCenter fallback, which may lie behind the camera, and keeps
    // the stored d / c from falling below 0.03.
    const double d = std::max(0.03 * c, glm::dot(v, back));
    const glm::dvec3 side = v - back * d;
    // With d = 2 and a 50 mm lens h is 0.48, so a shift of 0.12 along up is stored as 0.25; a
    // shift along right is divided by r as well.
    const double h = d * 12.0 / camera.focalLengthMm;
    // A camera straight out on +z has a first angle of 0, one on +x has 90. The clamp before asin
    // matters because rounding can push a unit vector's y just past 1, which would give NaN.
    return {anchor,
            degrees(std::atan2(back.x, back.z)),
            degrees(std::asin(std::clamp(back.y, -1.0, 1.0))),
            degrees(camera.roll),
            d / c,
            glm::dot(side, basis->right) / (r * h),
            glm::dot(side, basis->up) / h,
            camera.focalLengthMm};
}

}  // namespace

ShowcaseTimeline showcaseWithKeyframe(const ShowcaseTimeline& timeline, ShowcaseTrackId track,
                                      const ShowcaseAnyKeyframe& keyframe) {
    // A time outside the length is pulled to the nearer end, so callers that want such keys left
    // out must test the time first.
    const int64_t t = clampTime(timeline, keyframe.tMs);
    return edit(timeline, track, [&](auto& list) {
        using Key = KeyOf<decltype(list)>;
        // The lane fixes the key type: an orbit value on the camera lane in free mode gives null
        // here. The throw leaves the caller's timeline untouched, as only the copy is being
        // edited.
        const Key* value = std::get_if<std::decay_t<Key>>(&keyframe.value);
        if (value == nullptr) {
            throw std::invalid_argument("a " + std::string(showcaseKeyTypeName(keyframe.value)) +
                                        " key does not belong on the " + showcaseTrackIdText(track) + " track");
        }
        // Erasing at the clamped time before inserting makes a second write at one time replace
        // the first.
        std::erase_if(list, [&](const auto& key) { return key.tMs == t; });
        list.push_back({t, *value, keyframe.easing});
        sortByTime(list);
    });
}

ShowcaseTimeline showcaseWriteTrackValue(const ShowcaseTimeline& timeline, ShowcaseTrackId track, int64_t tMs,
                                         const ShowcaseKeyValue& value) {
    const std::vector<ShowcaseAnyKeyframe> keys = showcaseTrackKeys(timeline, track);
    // The first key of an empty lane goes to 0, whatever time was asked for.
    if (keys.empty()) return showcaseWithKeyframe(timeline, track, {0, value, ShowcaseEasing::ease()});
    const int64_t t = clampTime(timeline, tMs);
    // Writing over a key changes its value and keeps its easing; a key at a new time gets ease().
    // With a length of 5000, a write at 7000 looks for a key at 5000.
    ShowcaseEasing easing = ShowcaseEasing::ease();
    const auto at = std::find_if(keys.begin(), keys.end(), [&](const auto& key) { return key.tMs == t; });
    if (at != keys.end()) easing = at->easing;
    return showcaseWithKeyframe(timeline, track, {t, value, easing});
}

ShowcaseTimeline showcaseRemoveKeyframe(const ShowcaseTimeline& timeline, ShowcaseTrackId track, int64_t tMs) {
    // The time is matched as given, without clamping; if no key is there, the copy equals the
    // input.
    return edit(timeline, track, [&](auto& list) { std::erase_if(list, [&](const auto& k) { return k.tMs == tMs; }); });
}

ShowcaseTimeline showcaseSetEasing(const ShowcaseTimeline& timeline, ShowcaseTrackId track, int64_t tMs,
                                   const ShowcaseEasing& easing) {
    return edit(timeline, track, [&](auto& list) {
        for (auto& key : list) {
            if (key.tMs == tMs) key.easing = easing;
        }
    });
}

ShowcaseTimeline showcaseMoveKeys(const ShowcaseTimeline& timeline, const std::vector<ShowcaseKeyMove>& moves,
                                  bool copy) {
    ShowcaseTimeline result = timeline;
    for (const ShowcaseTrackId track : kShowcaseTrackIds) {
        // from time -> (to time, index of the move that set it)
        std::map<int64_t, std::pair<int64_t, size_t>> targets;
        for (size_t i = 0; i < moves.size(); ++i) {
            // When two moves name the same key, the later one replaces the earlier here.
            if (moves[i].track == track) targets[moves[i].fromMs] = {clampTime(timeline, moves[i].toMs), i};
        }
        if (targets.empty()) continue;
        result = edit(result, track, [&](auto& list) {
            using Keyframe = std::decay_t<decltype(list[0])>;
            // Moved keys by target time: where two land on one time, the later move wins, so a
            // track never holds two keys at one time.
            std::map<int64_t, std::pair<Keyframe, size_t>> moved;
            for (const Keyframe& key : list) {
                const auto target = targets.find(key.tMs);
                if (target == targets.end()) continue;
                const auto [to, order] = target->second;
                const auto existing = moved.find(to);
                if (existing == moved.end() || existing->second.second < order)
                    moved.insert_or_assign(to, std::pair{key.copyWith(to), order});
            }
            std::vector<Keyframe> next;
            for (const Keyframe& key : list) {
                // With keys at 0, 1000 and 2000, moving 1000 to 2000 leaves 0 and the moved key at
                // 2000; with copy, the one at 1000 stays as well. Sources are all read before the
                // list is replaced, so two keys can swap times in one call.
                if (!copy && targets.contains(key.tMs)) continue;
                if (moved.contains(key.tMs)) continue;
                next.push_back(key);
            }
            for (const auto& [time, entry] : moved) next.push_back(entry.first);
            sortByTime(next);
            list = std::move(next);
        });
    }
    return result;
}

ShowcaseTimeline showcaseWithSettings(const ShowcaseTimeline& timeline, const ShowcaseSettings& settings) {
    ShowcaseTimeline next = timeline;
    next.settings = settings;
    const int64_t duration = settings.durationMs;
    // A key exactly at the new length stays. Both camera lists are trimmed, whichever mode is set,
    // and lengthening again does not bring dropped keys back.
    dropPast(next.orbit, duration);
    dropPast(next.free, duration);
    dropPast(next.lens, duration);
    dropPast(next.device, duration);
    dropPast(next.icon, duration);
    dropPast(next.backdrop, duration);
    dropPast(next.fold, duration);
    dropPast(next.blur, duration);
    return next;
}

ShowcaseTimeline showcaseWithCameraMode(const ShowcaseTimeline& timeline, ShowcaseCameraMode mode,
                                        const ShowcaseStage& stage) {
    if (timeline.settings.cameraMode == mode) return timeline;
    const double r = showcaseAspectRatio(timeline.settings.aspect);
    const double c = showcaseAspectFactor(r);
    ShowcaseTimeline next = timeline;
    next.settings = timeline.settings.copyWith({.cameraMode = mode});
    // Samples the unchanged timeline rather than next, which already has the new mode while its
    // keys are still being built.
    const auto cameraAt = [&](int64_t t) {
        const ShowcasePoseKey pose = showcaseDevicePoseAt(timeline, static_cast<double>(t), stage);
        return std::pair{showcaseCameraAt(timeline, static_cast<double>(t), stage, pose).camera, pose};
    };
    if (mode == ShowcaseCameraMode::free) {
        // Keys left in the new mode's list are discarded, so it ends up with one key per old key,
        // at the same time and with the same easing.
        next.free.clear();
        for (const auto& key : timeline.orbit) {
            const ShowcaseCamera camera = cameraAt(key.tMs).first;
            next.free.push_back({key.tMs, freeKeyOf(camera, c), key.easing});
        }
        next.orbit.clear();
    } else {
        next.orbit.clear();
        for (const auto& key : timeline.free) {
            // The pose that placed the camera is also used to find its anchor, so both refer to
            // the device at the same moment.
            const auto [camera, pose] = cameraAt(key.tMs);
            next.orbit.push_back({key.tMs, orbitKeyOf(camera, stage, pose, r, c), key.easing});
        }
        next.free.clear();
    }
    return next;
}

std::vector<ShowcaseAnyKeyframe> showcaseTrackKeys(const ShowcaseTimeline& timeline, ShowcaseTrackId track) {
    std::vector<ShowcaseAnyKeyframe> keys;
    // Wraps the typed keys so callers can treat lanes alike; the result is a copy, and changing it
    // does not touch the timeline.
    onTrack(timeline, track, [&](const auto& list) {
        keys.reserve(list.size());
        for (const auto& key : list) keys.push_back({key.tMs, key.value, key.easing});
    });
    return keys;
}

bool showcaseTrackKeyedAt(const ShowcaseTimeline& timeline, ShowcaseTrackId track, int64_t tMs) {
    bool keyed = false;
    onTrack(timeline, track, [&](const auto& list) {
        keyed = std::any_of(list.begin(), list.end(), [tMs](const auto& key) { return key.tMs == tMs; });
    });
    return keyed;
}

}  // namespace vd
