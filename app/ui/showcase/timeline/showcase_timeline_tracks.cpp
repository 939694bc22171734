/*
 * Works out what the timeline's lanes contain, without touching any widget. The order of
 * showcaseVisibleTracks() is the lane order: the view uses a track's index in that list as its
 * lane number. The other functions turn one track, or a timeline and a track, into the labels,
 * names and segments the view draws.
 */
#include "ui/showcase/timeline/showcase_timeline_tracks.h"

#include "core/l10n/localized.h"
#include "services/showcase/editing/showcase_timeline_edits.h"

namespace vd {

std::vector<ShowcaseTrackId> showcaseVisibleTracks(bool folds, bool regionBlur) {
    std::vector<ShowcaseTrackId> tracks;
    for (ShowcaseTrackId track : kShowcaseTrackIds) {
        if (track == ShowcaseTrackId::fold && !folds) continue;
        if (track == ShowcaseTrackId::blur && !regionBlur) continue;
        tracks.push_back(track);
    }
    return tracks;
}

QString showcaseTrackLabel(ShowcaseTrackId track) {
    switch (track) {
        case ShowcaseTrackId::camera:
            return localized("Camera");
        case ShowcaseTrackId::lens:
            return localized("Lens");
        case ShowcaseTrackId::device:
            return localized("Device");
        case ShowcaseTrackId::icon:
            return localized("Icon");
        case ShowcaseTrackId::backdrop:
            return localized("Backdrop");
        case ShowcaseTrackId::fold:
            return localized("Fold");
        case ShowcaseTrackId::blur:
            return localized("Blur");
    }
    return {};
}

// These names are not localized because they become part of object names, by which the view finds
// its existing controls again. Two tracks must not share a name.
std::string showcaseTrackName(ShowcaseTrackId track) {
    switch (track) {
        case ShowcaseTrackId::camera:
            return "camera";
        case ShowcaseTrackId::lens:
            return "lens";
        case ShowcaseTrackId::device:
            return "device";
        case ShowcaseTrackId::icon:
            return "icon";
        case ShowcaseTrackId::backdrop:
            return "backdrop";
        case ShowcaseTrackId::fold:
            return "fold";
        case ShowcaseTrackId::blur:
            return "blur";
    }
    return {};
}

ShowcaseLaneLayout showcaseLaneLayoutOf(const ShowcaseTimeline& timeline, ShowcaseTrackId track) {
    // Keys are copied into a track of the general value type, so one layout function serves the
    // tracks whatever their values are.
    ShowcaseTrack<ShowcaseKeyValue> keys;
    for (const ShowcaseAnyKeyframe& key : showcaseTrackKeys(timeline, track))
        keys.push_back(ShowcaseKeyframe<ShowcaseKeyValue>{key.tMs, key.value, key.easing});
    return showcaseLaneLayout(keys);
}

// Labels are looked up on each call. The view compares each easing with the clicked key's to set
// the check mark.
std::vector<ShowcaseEasingChoice> showcaseEasingChoices() {
    return {
        {localized("Linear"), ShowcaseEasing::linear()},         {localized("Ease"), ShowcaseEasing::ease()},
        {localized("Ease in"), ShowcaseEasing::easeIn()},        {localized("Ease out"), ShowcaseEasing::easeOut()},
        {localized("Ease in-out"), ShowcaseEasing::easeInOut()}, {localized("Hold"), ShowcaseEasing::hold()},
    };
}

}  // namespace vd
