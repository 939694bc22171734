// The one pick from the canvas that the colour controls can arm at a time, and the sampler
// hook the canvas fills in. A pick resolves with a colour, or with none when it is cancelled.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/providers.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vd {

// What the canvas does when a pick is armed: prepares the flattened picture it samples from.
// The compositing layer supplies it; without one nothing is sampled.
class CanvasColorSampler {
  public:
    virtual ~CanvasColorSampler() = default;
    virtual void refreshComposite() = 0;
};

extern const Provider<std::shared_ptr<CanvasColorSampler>> canvasColorSamplerProvider;

// The state is true while a pick is armed.
class EyedropperPickNotifier : public Notifier<bool> {
  public:
    ~EyedropperPickNotifier() override;

    bool build(Ref& ref) override;

    // Ends a pending pick first; when that pick was owner's, answers none at once and arms
    // nothing, so a second arm by the same owner disarms. The preview callback is not kept:
    // nothing in this build samples the canvas.
    Task<std::optional<uint32_t>> arm(std::function<void(uint32_t)> onPreview, const void* owner);
    // Ends the pending pick with no colour, unless it already has a result.
    void complete();
    bool isArmedBy(const void* owner) const { return _pending && _owner == owner; }
    bool hasPendingPick() const { return _pending != nullptr; }
    CanvasColorSampler* sampler() const { return _sampler.get(); }

  private:
    struct Pending {
        bool done = false;
        std::optional<uint32_t> color;
        std::vector<std::coroutine_handle<>> waiters;
        void resolve(std::optional<uint32_t> value);
    };
    static Task<std::optional<uint32_t>> await(std::shared_ptr<Pending> pending);

    std::shared_ptr<Pending> _pending;
    const void* _owner = nullptr;
    std::shared_ptr<CanvasColorSampler> _sampler;
};

extern const NotifierProvider<EyedropperPickNotifier> eyedropperPickActiveProvider;

}  // namespace vd
