/*
 * Holds an animation as a checked value and turns a playback time into a frame number and a wait
 * until the next change. The constructor rejects or clamps its input, and the timing code leans on
 * that: at least one frame, no negative duration, a speed within fixed limits. Both timing queries
 * scale the time by the speed, wrap it into one loop and walk the durations until the remainder
 * falls inside a frame. Drawing is handed to the shared layer painter.
 */
#include "layers/image/animated_image_layer.h"

#include "framework/values/hash_combine.h"
#include "layers/base/layer_render_context.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace vd {

AnimatedImageLayer::AnimatedImageLayer(LayerCommon common, QByteArray animatedBytes, QByteArray posterBytes,
                                       std::vector<int> durationsMs, int posterFrame, double speed, bool playing,
                                       std::optional<ElementRef> elementRef)
    : EditorLayerKind(std::move(common)),
      _animatedBytes(std::move(animatedBytes)),
      _posterBytes(std::move(posterBytes)),
      _durationsMs(std::move(durationsMs)),
      _posterFrame(0),
      _speed(1),
      _playing(playing),
      _elementRef(std::move(elementRef)) {
    // Has to come before the poster clamp: with no frames the upper bound there would be -1, below
    // the lower bound, which std::clamp does not allow.
    if (_durationsMs.empty()) throw std::invalid_argument("AnimatedImageLayer: an animation needs a frame");
    // Zero is accepted. Such a frame is skipped in playback, since no remainder is below 0: with
    // {100, 0, 50} the time 100 shows frame 2.
    if (std::any_of(_durationsMs.begin(), _durationsMs.end(), [](int d) { return d < 0; }))
        throw std::invalid_argument("AnimatedImageLayer: negative frame duration");
    // std::clamp lets NaN through, as its comparisons are all false, so the speed is tested before
    // it is clamped.
    if (!std::isfinite(speed)) throw std::invalid_argument("AnimatedImageLayer: speed must be finite");
    _posterFrame = std::clamp(posterFrame, 0, static_cast<int>(_durationsMs.size()) - 1);
    _speed = std::clamp(speed, kMinSpeed, kMaxSpeed);
}

void AnimatedImageLayer::render(Canvas& canvas, const LayerRenderContext& context) const {
    // The poster and the frames live in the frame cache, whose owner installs the painter.
    paintLayerBody(*this, canvas, context);
}

namespace {

// floor(t x speed) as whole milliseconds, kept inside 64 bits for any finite time.
std::int64_t scaledMs(double t, double speed) {
    // Floor, not truncation: -0.5 becomes -1 and lands at the loop's end, where truncation would
    // give 0 and stretch the first frame.
    const double scaled = std::floor(t * speed);
    if (!std::isfinite(scaled)) return 0;
    // 9.0e18 lies just under 2^63 (about 9.22e18), so the cast stays defined.
    return static_cast<std::int64_t>(std::clamp(scaled, -9.0e18, 9.0e18));
}

// The modulus must be above 0, which both callers check first. C++ % keeps the sign of the value:
// -30 in a loop of 250 gives -30, then 220.
std::int64_t positiveModulo(std::int64_t value, std::int64_t modulus) {
    const std::int64_t r = value % modulus;
    return r < 0 ? r + modulus : r;
}

}  // namespace

int frameIndexAt(const std::vector<int>& durationsMs, std::int64_t t) {
    if (durationsMs.size() < 2) return 0;
    // The 64-bit start value makes the whole sum 64-bit; a plain 0 would add in int and could
    // overflow.
    const std::int64_t total = std::accumulate(durationsMs.begin(), durationsMs.end(), std::int64_t{0});
    if (total <= 0) return 0;
    std::int64_t c = positiveModulo(t, total);
    // c is the time left after the frames already passed. With {100, 50, 100} and t = 120, frame 0
    // leaves 20, which is below 50, so frame 1 is shown.
    for (size_t i = 0; i < durationsMs.size(); ++i) {
        if (c < durationsMs[i]) return static_cast<int>(i);
        c -= durationsMs[i];
    }
    // Without negative durations the loop has already returned, because c starts below the total.
    return static_cast<int>(durationsMs.size()) - 1;
}

int AnimatedImageLayer::frameAt(double t) const {
    if (!_playing) return _posterFrame;
    return frameIndexAt(_durationsMs, scaledMs(t, _speed));
}

std::int64_t AnimatedImageLayer::msUntilNextFrame(double t) const {
    const std::int64_t loop = loopMs();
    if (loop <= 0 || _durationsMs.size() < 2) return kNoNextFrameMs;
    std::int64_t c = positiveModulo(scaledMs(t, _speed), loop);
    for (const int duration : _durationsMs) {
        if (c < duration) {
            // Turns loop time back into the caller's time, rounded up so that a timer does not
            // fire before the change: 81 ms left at speed 2 is 40.5, so 41. The floor of 1 keeps a
            // caller from rescheduling with no delay.
            const double wait = std::ceil(double(duration - c) / _speed);
            return static_cast<std::int64_t>(std::clamp(wait, 1.0, double(kNoNextFrameMs)));
        }
        c -= duration;
    }
    return 1;
}

std::int64_t AnimatedImageLayer::loopMs() const {
    return std::accumulate(_durationsMs.begin(), _durationsMs.end(), std::int64_t{0});
}

// The cast is unchecked, so other must already be an AnimatedImageLayer.
bool AnimatedImageLayer::equalsOwn(const EditorLayer& other) const {
    const auto& animated = static_cast<const AnimatedImageLayer&>(other);
    return _animatedBytes == animated._animatedBytes && _posterBytes == animated._posterBytes &&
           _durationsMs == animated._durationsMs && _posterFrame == animated._posterFrame &&
           _speed == animated._speed && _playing == animated._playing && _elementRef == animated._elementRef;
}

size_t AnimatedImageLayer::hashOwn() const {
    // Only the length and the first 64 bytes count, which keeps hashing cheap. Animations that
    // differ further on can collide; equalsOwn compares all the bytes.
    size_t h = hashCombine(std::hash<qsizetype>{}(_animatedBytes.size()), qHash(_animatedBytes.left(64)));
    h = hashCombine(h, qHash(_posterBytes.left(64)));
    for (int d : _durationsMs) h = hashCombine(h, std::hash<int>{}(d));
    h = hashCombine(h, std::hash<int>{}(_posterFrame));
    h = hashCombine(h, hashDouble(_speed));
    h = hashCombine(h, _playing ? 1 : 0);
    return hashCombine(h, _elementRef ? _elementRef->hash() : 2);
}

}  // namespace vd
