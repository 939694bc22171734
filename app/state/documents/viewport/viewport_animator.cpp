#include "state/documents/viewport/viewport_animator.h"

namespace vd {

namespace {

// Applies the target at once: the behaviour without an animation engine.
class ImmediateAnimator : public ViewportAnimator {
  public:
    explicit ImmediateAnimator(ViewportSetter setter) : _setter(std::move(setter)) {}
    void animate(const ViewportState&, const ViewportState& target) override {
        if (!_disposed) _setter(target);
    }
    void stop() override {}
    // Nothing is ever in flight here, so callers fall back to the current state as their base.
    std::optional<ViewportState> target() const override { return std::nullopt; }
    void dispose() override { _disposed = true; }

  private:
    ViewportSetter _setter;
    bool _disposed = false;
};

ViewportAnimatorFactory& installedFactory() {
    static ViewportAnimatorFactory factory;
    return factory;
}

}  // namespace

void setViewportAnimatorFactory(ViewportAnimatorFactory factory) {
    installedFactory() = std::move(factory);
}

std::unique_ptr<ViewportAnimator> makeViewportAnimator(ViewportSetter setter) {
    if (const auto& factory = installedFactory()) return factory(std::move(setter));
    return std::make_unique<ImmediateAnimator>(std::move(setter));
}

}  // namespace vd
