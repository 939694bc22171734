/*
 * Applies ready-made camera moves to a timeline and answers which templates suit a device.
 * showcaseApplyTemplate works on a copy of the template's timeline: it scales the orbit distances,
 * adds the rest pose, and hands the result to showcaseMergeTemplate, which either replaces the
 * motion or appends it. On a replacement it then puts the user's backdrop keys back and records
 * the template id. The timeline and template passed in are not changed.
 */
#include "services/showcase/library/showcase_template.h"

#include "services/showcase/editing/showcase_timeline_edits.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace vd {
namespace {

// Adds the prepared keys shifted by `start`: with a start of 5000 a key at 2000 lands at 7000.
// Where the track already has a key at that time, the existing key stays and the new one is
// dropped.
template <typename Key>
void mergeAppended(ShowcaseTrack<Key>& current, const ShowcaseTrack<Key>& prepared, int64_t start, int64_t duration) {
    // Taken before the loop so that new keys are checked only against the keys that were there
    // before, not against each other.
    const size_t existing = current.size();
    for (const ShowcaseKeyframe<Key>& key : prepared) {
        const int64_t t = start + key.tMs;
        if (t > duration) continue;
        const bool taken = std::any_of(current.begin(), current.begin() + static_cast<std::ptrdiff_t>(existing),
                                       [&](const auto& k) { return k.tMs == t; });
        if (!taken) current.push_back(key.copyWith(t));
    }
    // Existing keys may lie later than some of the appended ones, so time order has to be
    // restored.
    std::stable_sort(current.begin(), current.end(), [](const auto& a, const auto& b) { return a.tMs < b.tMs; });
}

bool isZeroPose(const ShowcasePoseKey& pose) {
    return pose == ShowcasePoseKey{};
}

}  // namespace

bool ShowcaseTemplate::supportsDevice(const std::string& device, bool foldableDevice) const {
    // The order of these tests matters. A template bound to a device fits that device alone,
    // whatever its foldable flag says. The laptop takes only templates bound to it, a foldable
    // takes all unbound ones, and other devices take the unbound ones that need no fold.
    if (deviceId) return *deviceId == device;
    if (device == "macbook_pro") return false;
    if (foldableDevice) return true;
    return !foldable;
}

bool ShowcaseTemplate::focusesScreen() const {
    return std::any_of(timeline.orbit.begin(), timeline.orbit.end(),
                       [](const auto& key) { return key.value.anchor == ShowcaseAnchor::deviceScreen; });
}

Json ShowcaseTemplate::toJson() const {
    Json json{{"id", id}, {"name", name}};
    if (foldable) json["foldable"] = true;
    if (deviceId) json["deviceId"] = *deviceId;
    json["timeline"] = timeline.toJson();
    return json;
}

ShowcaseTimeline showcaseMotionOnly(const ShowcaseTimeline& timeline) {
    ShowcaseTimeline motion = timeline;
    motion.settings = ShowcaseSettings{}.copyWith(
        {.durationMs = timeline.settings.durationMs, .cameraMode = timeline.settings.cameraMode});
    motion.backdrop.clear();
    motion.blur.clear();
    return motion;
}

const ShowcaseTemplate* showcaseTemplateById(const std::string& id) {
    for (const ShowcaseTemplate& templ : showcaseTemplateLibrary()) {
        if (templ.id == id) return &templ;
    }
    return nullptr;
}

std::vector<const ShowcaseTemplate*> showcaseTemplatesFor(const std::vector<ShowcaseTemplate>& templates,
                                                          const std::string& deviceId, bool foldableDevice,
                                                          bool screenFirst) {
    // The pointers refer to elements of `templates`, so the caller must keep that vector alive and
    // unchanged while using the result.
    std::vector<const ShowcaseTemplate*> kept;
    for (const ShowcaseTemplate& templ : templates) {
        if (templ.supportsDevice(deviceId, foldableDevice)) kept.push_back(&templ);
    }
    // A stable partition keeps library order within both groups.
    if (screenFirst)
        std::stable_partition(kept.begin(), kept.end(), [](const ShowcaseTemplate* t) { return t->focusesScreen(); });
    return kept;
}

double showcaseTemplateDeviceScale(const std::vector<ShowcaseCatalogEntry>& catalog, const std::string& deviceId) {
    // The first entry with the id decides; if it has no bounds, the size counts as unknown.
    const auto diagonal = [&](const std::string& id) -> std::optional<double> {
        for (const ShowcaseCatalogEntry& entry : catalog) {
            if (entry.id == id) return entry.bounds ? std::optional(glm::length(entry.bounds->size())) : std::nullopt;
        }
        return std::nullopt;
    };
    const std::optional<double> device = diagonal(deviceId);
    const std::optional<double> phone = diagonal("phone_island");
    // Written as a negated comparison so that a NaN diagonal is refused along with zero, before
    // the division.
    if (!device || !phone || !(*phone > 0)) return 1.0;
    return *device / *phone;
}

bool showcaseCanAppendTemplate(const ShowcaseTimeline& timeline) {
    return timeline.settings.durationMs < 30000;
}

ShowcaseTimeline showcaseMergeTemplate(const ShowcaseTimeline& timeline, const ShowcaseTimeline& prepared,
                                       bool append) {
    if (!append) {
        ShowcaseTimeline merged = prepared;
        merged.settings = timeline.settings.copyWith(
            {.durationMs = prepared.settings.durationMs, .cameraMode = prepared.settings.cameraMode});
        // Prepared motion has no blur keys to offer, so the user's are kept as far as they fit the
        // new length. The backdrop comes from `prepared` here; showcaseApplyTemplate restores the
        // user's afterwards.
        merged.blur = timeline.blur;
        std::erase_if(merged.blur, [&](const auto& key) { return key.tMs > merged.settings.durationMs; });
        return merged;
    }
    const int64_t start = timeline.settings.durationMs;
    ShowcaseTimeline merged = timeline;
    merged.settings = timeline.settings.copyWith({.durationMs = start + prepared.settings.durationMs});
    // Read back from the settings, so the appended keys are held to the length actually stored
    // there.
    const int64_t duration = merged.settings.durationMs;
    mergeAppended(merged.orbit, prepared.orbit, start, duration);
    mergeAppended(merged.free, prepared.free, start, duration);
    mergeAppended(merged.lens, prepared.lens, start, duration);
    mergeAppended(merged.device, prepared.device, start, duration);
    mergeAppended(merged.icon, prepared.icon, start, duration);
    mergeAppended(merged.backdrop, prepared.backdrop, start, duration);
    mergeAppended(merged.fold, prepared.fold, start, duration);
    // Blur keys and the camera mode remain those of the timeline; both camera lists were extended
    // whichever mode is active.
    return merged;
}

ShowcaseTimeline showcaseApplyTemplate(const ShowcaseTimeline& timeline, const ShowcaseTemplate& templ,
                                       const ShowcasePoseKey& restPose, double deviceScale, bool append) {
    ShowcaseTimeline prepared = templ.timeline;
    // Close-ups keep their distance and wider shots scale with the device. The weight rises from 0
    // at a distance of 0.12 to 1 at 0.30: at 0.21 with a scale of 2 it is 0.5, so the distance
    // grows by 1.5 to 0.315. Templates bound to a device are left as they are.
    if (deviceScale != 1 && !templ.deviceId) {
        for (auto& key : prepared.orbit) {
            const double w = std::clamp((key.value.distanceM - 0.12) / 0.18, 0.0, 1.0);
            key.value.distanceM *= 1 + w * (deviceScale - 1);
        }
    }
    if (templ.timeline.device.empty()) {
        prepared.device.clear();
        // A template without device motion still has to show the device at rest, so a pose other
        // than zero becomes a single key at 0. Where there is motion, the pose is added to each
        // key instead.
        if (!isZeroPose(restPose)) prepared.device.push_back({0, restPose, ShowcaseEasing::ease()});
    } else {
        for (auto& key : prepared.device) {
            ShowcasePoseKey& p = key.value;
            p = {p.yawDeg + restPose.yawDeg,
                 p.pitchDeg + restPose.pitchDeg,
                 p.rollDeg + restPose.rollDeg,
                 p.x + restPose.x,
                 p.y + restPose.y,
                 p.z + restPose.z};
        }
    }
    if (append) {
        // Removes the rest pose key added above. Appended, it would be shifted to the old end and
        // put a device key there that the template does not have.
        if (templ.timeline.device.empty()) prepared.device.clear();
        return showcaseMergeTemplate(timeline, prepared, true);
    }
    ShowcaseTimeline replaced = showcaseMergeTemplate(timeline, prepared, false);
    // The merge took the backdrop from the template, so the user's own keys are put back, up to
    // and including the new end.
    replaced.backdrop.clear();
    for (const auto& key : timeline.backdrop) {
        if (key.tMs <= replaced.settings.durationMs) replaced.backdrop.push_back(key);
    }
    // If all the user's keys lie past the new end, the first one moves to 0 so that the backdrop
    // is not lost: a key at 4000 does this under a move of 3000.
    if (replaced.backdrop.empty() && !timeline.backdrop.empty())
        replaced.backdrop.push_back(timeline.backdrop.front().copyWith(0));
    // Going through showcaseWithSettings also drops any key of the other tracks that lies past the
    // length.
    return showcaseWithSettings(replaced, replaced.settings.copyWith({.templateId = templ.id}));
}

std::string showcaseTemplatePreviewAsset(const std::string& id) {
    return "assets/appicon_showcase/templates/" + id + ".jpg";
}

}  // namespace vd
