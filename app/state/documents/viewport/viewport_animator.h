// The animation of a viewport change (120 ms, ease-out cubic), built with the editor runtime.
// Until a factory is installed, changes apply at once.
#pragma once

#include "state/documents/viewport/viewport_state.h"

#include <functional>
#include <memory>
#include <optional>

namespace vd {

class ViewportAnimator {
  public:
    virtual ~ViewportAnimator() = default;
    // Interpolates zoom and pan from start towards target, calling the setter on every frame
    // and with target itself at the end.
    virtual void animate(const ViewportState& start, const ViewportState& target) = 0;
    // Forgets start and target; no further frame is applied.
    virtual void stop() = 0;
    // The target while an animation runs.
    virtual std::optional<ViewportState> target() const = 0;
    virtual void dispose() = 0;
};

using ViewportSetter = std::function<void(const ViewportState& state)>;
using ViewportAnimatorFactory = std::function<std::unique_ptr<ViewportAnimator>(ViewportSetter setter)>;

void setViewportAnimatorFactory(ViewportAnimatorFactory factory);
std::unique_ptr<ViewportAnimator> makeViewportAnimator(ViewportSetter setter);

}  // namespace vd
