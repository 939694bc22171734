// One pick from the canvas for one opened colour popover: it arms the eyedropper holder, shows
// previews in the picker, and applies the picked colour or goes back to the fill from before.
#pragma once

#include "framework/async/task.h"
#include "core/fill/fill_style.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vd {

class ProviderContainer;
class EyedropperPickNotifier;

// Arms the holder for owner and, when that started a pick, asks the canvas sampler to refresh
// its picture. Resolves with the picked colour, or none when the pick is cancelled.
Task<std::optional<uint32_t>> pickColorFromCanvas(ProviderContainer& container, const void* owner,
                                                  std::function<void(uint32_t)> onPreview);

class PopoverCanvasPick : public std::enable_shared_from_this<PopoverCanvasPick> {
  public:
    explicit PopoverCanvasPick(FillStyle fill) : _current(fill), _lastFill(std::move(fill)) {}

    // The fill the popover's picker shows; onCurrentChanged follows it.
    const FillStyle& current() const { return _current; }
    std::function<void(const FillStyle&)> onCurrentChanged;
    const FillStyle& lastFill() const { return _lastFill; }

    // Records what the picker reported; the picker's own value does not change.
    void note(const FillStyle& fill) { _lastFill = fill; }
    bool isArmed() const;
    // A second run while armed cancels the pick. onDone gets the resulting fill and whether a
    // colour was picked; a cancelled pick gives back the fill from before it.
    void run(ProviderContainer& container, std::function<void(const FillStyle&, bool picked)> onDone,
             std::function<void(const FillStyle&)> onPreview, std::optional<int> stopIndex);
    // Cancels an armed pick of this popover after the current event, if it is still armed then.
    void cancelSoon();
    void dispose();
    bool disposed() const { return _disposed; }

  private:
    static Task<void> runPick(std::shared_ptr<PopoverCanvasPick> self, ProviderContainer* container,
                              std::function<void(const FillStyle&, bool)> onDone,
                              std::function<void(const FillStyle&)> onPreview, std::optional<int> stopIndex);
    void setCurrent(const FillStyle& fill);

    FillStyle _current;
    FillStyle _lastFill;
    EyedropperPickNotifier* _holder = nullptr;
    bool _disposed = false;
};

}  // namespace vd
