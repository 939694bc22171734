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
    if (_durationsMs.empty()) throw std::invalid_argument("AnimatedImageLayer: an animation needs a frame");
    if (std::any_of(_durationsMs.begin(), _durationsMs.end(), [](int d) { return d < 0; }))
        throw std::invalid_argument("AnimatedImageLayer: negative frame duration");
    if (!std::isfinite(speed)) throw std::invalid_argument("AnimatedImageLayer: speed must be finite");
    _posterFrame = std::clamp(posterFrame, 0, static_cast<int>(_durationsMs.size()) - 1);
    _speed = std::clamp(speed, kMinSpeed, kMaxSpeed);
}

void AnimatedImageLayer::render(Canvas& canvas, const LayerRenderContext& context) const {
    // The poster and the frames live in the frame cache, whose owner installs the painter.
    paintLayerBody(*this, canvas, context);
}

std::int64_t AnimatedImageLayer::loopMs() const {
    return std::accumulate(_durationsMs.begin(), _durationsMs.end(), std::int64_t{0});
}

bool AnimatedImageLayer::equalsOwn(const EditorLayer& other) const {
    const auto& animated = static_cast<const AnimatedImageLayer&>(other);
    return _animatedBytes == animated._animatedBytes && _posterBytes == animated._posterBytes &&
           _durationsMs == animated._durationsMs && _posterFrame == animated._posterFrame &&
           _speed == animated._speed && _playing == animated._playing && _elementRef == animated._elementRef;
}

size_t AnimatedImageLayer::hashOwn() const {
    size_t h = hashCombine(std::hash<qsizetype>{}(_animatedBytes.size()), qHash(_animatedBytes.left(64)));
    h = hashCombine(h, qHash(_posterBytes.left(64)));
    for (int d : _durationsMs) h = hashCombine(h, std::hash<int>{}(d));
    h = hashCombine(h, std::hash<int>{}(_posterFrame));
    h = hashCombine(h, hashDouble(_speed));
    h = hashCombine(h, _playing ? 1 : 0);
    return hashCombine(h, _elementRef ? _elementRef->hash() : 2);
}

}  // namespace vd
