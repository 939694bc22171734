// One key of a track: a time in ms, a value of the track's key kind, and the easing of the
// segment that starts at this key.
#pragma once

#include "framework/values/hash_combine.h"
#include "services/showcase/timeline/showcase_easing.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vd {

template <typename Key>
struct ShowcaseKeyframe {
    int64_t tMs = 0;
    Key value{};
    ShowcaseEasing easing = ShowcaseEasing::ease();

    ShowcaseKeyframe copyWith(std::optional<int64_t> newTMs = std::nullopt, std::optional<Key> newValue = std::nullopt,
                              std::optional<ShowcaseEasing> newEasing = std::nullopt) const {
        return {newTMs.value_or(tMs), newValue ? *newValue : value, newEasing.value_or(easing)};
    }

    bool operator==(const ShowcaseKeyframe& other) const = default;
    size_t hash() const { return hashCombine(hashCombine(std::hash<int64_t>{}(tMs), value.hash()), easing.hash()); }
};

// Keys in ascending time, no two at one time, each within 0..duration (the reader and the
// editing operations keep this; construction does not check it).
template <typename Key>
using ShowcaseTrack = std::vector<ShowcaseKeyframe<Key>>;

template <typename Key>
size_t showcaseTrackHash(const ShowcaseTrack<Key>& track) {
    size_t h = track.size();
    for (const ShowcaseKeyframe<Key>& key : track) h = hashCombine(h, key.hash());
    return h;
}

}  // namespace vd
