// One colour pick from the canvas at a time: a colour control arms it and waits for the
// result; arming from elsewhere ends the pending pick without a colour.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/notifier.h"
#include "framework/providers/notifier_provider.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vd {

// A picked colour as ARGB; none when the pick ended without one.
using PickedColor = std::optional<std::uint32_t>;

class EyedropperPickNotifier : public Notifier<bool> {
  public:
    using PreviewCallback = std::function<void(PickedColor)>;

    EyedropperPickNotifier();
    ~EyedropperPickNotifier() override;

    // False; a pick still pending when the holder goes ends without a colour.
    bool build(Ref& ref) override;

    // Arming again from the owner of the pending pick disarms it: both answers are no colour.
    // owner is compared by identity only and never dereferenced. The preview callback is
    // kept for the canvas sampler and not called yet.
    Task<PickedColor> arm(PreviewCallback preview, const void* owner);
    // Ends the pending pick without a colour; nothing happens without one.
    void complete();
    bool isArmedBy(const void* owner) const;

  private:
    struct Pick {
        bool done = false;
        PickedColor color;
        std::coroutine_handle<> waiter;
    };
    // Ends the pending pick; the flag is left to the caller.
    void endPending();

    std::shared_ptr<Pick> _pending;
    const void* _owner = nullptr;
    PreviewCallback _preview;
};

// True while a pick is armed.
extern const NotifierProvider<EyedropperPickNotifier> eyedropperPickActiveProvider;

}  // namespace vd
