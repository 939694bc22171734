// Samples the fields of one track's keys at one time, gathering the keys' times and easings once.
#pragma once

#include "services/showcase/timeline/showcase_interpolate.h"
#include "services/showcase/timeline/showcase_keyframe.h"

#include <vector>

namespace vd {

// Keeps a reference to the track, so the track must outlive the sampler and stay unchanged: times
// and easings are copied at construction, but values are read from the track at each call, and the
// lists must match index by index. The field argument is a callable that picks one member out of a
// key's value.
template <typename Key>
class ShowcaseTrackSampler {
  public:
    // `track` must not be empty.
    ShowcaseTrackSampler(const ShowcaseTrack<Key>& track, double t) : _track(track), _t(t) {
        _times.reserve(track.size());
        _easings.reserve(track.size());
        for (const ShowcaseKeyframe<Key>& key : track) {
            _times.push_back(key.tMs);
            _easings.push_back(key.easing);
        }
    }

    template <typename Field>
    double scalar(Field field, bool angle = false) {
        // The buffer is reused between calls to save allocations, so one sampler must not run
        // scalar on two threads at once.
        _values.clear();
        for (const ShowcaseKeyframe<Key>& key : _track) _values.push_back(field(key.value));
        return sampleScalar(_times, _values, _easings, _t, angle);
    }

    template <typename Field>
    glm::dvec3 vector(Field field) {
        std::vector<glm::dvec3> vectors;
        vectors.reserve(_track.size());
        for (const ShowcaseKeyframe<Key>& key : _track) vectors.push_back(field(key.value));
        return sampleVector(_times, vectors, _easings, _t);
    }

    template <typename Field>
    uint32_t colour(Field field) {
        std::vector<uint32_t> colours;
        colours.reserve(_track.size());
        for (const ShowcaseKeyframe<Key>& key : _track) colours.push_back(field(key.value));
        return sampleColour(_times, colours, _easings, _t);
    }

    // Works on the track itself and needs none of the gathered lists; the result has whatever type
    // showcaseStepAt returns.
    template <typename Field>
    auto stepped(Field field) const {
        return showcaseStepAt(_track, _t, field);
    }

  private:
    const ShowcaseTrack<Key>& _track;
    double _t{};
    std::vector<int64_t> _times{};
    std::vector<ShowcaseEasing> _easings{};
    std::vector<double> _values{};
};

}  // namespace vd
