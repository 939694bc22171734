/*
 * Runs an eyedropper pick for one fill: it arms the shared holder, shows each previewed colour,
 * waits for the result and reports the final fill. Previews go only to _current, while _lastFill
 * changes when the pick ends, so a pick without a colour falls back to the fill it began with. The
 * running coroutine keeps the object alive, and after dispose a late result is dropped.
 */
#include "ui/color_picker/popover_canvas_pick.h"

#include "state/library/canvas_color_sampler.h"
#include "state/preferences/eyedropper_pick_notifier.h"
#include "ui/color_picker/gradient_edits.h"

#include <QCoreApplication>
#include <QTimer>

namespace vd {

// The owner serves only as an identity here and is never dereferenced.
Task<std::optional<uint32_t>> pickColorFromCanvas(ProviderContainer& container, const void* owner,
                                                  std::function<void(uint32_t)> onPreview) {
    auto& holder = container.notifier(eyedropperPickActiveProvider);
    auto preview = [onPreview = std::move(onPreview)](PickedColor color) {
        // A preview without a colour is skipped, so the last one shown stays.
        if (color && onPreview) onPreview(*color);
    };
    auto pick = holder.arm(std::move(preview), owner);
    // Must come after arm: the composite is refreshed only if this owner now holds the pick.
    if (holder.isArmedBy(owner))
        if (const auto& sampler = container.read(canvasColorSamplerProvider)) sampler->refreshComposite();
    return pick;
}

bool PopoverCanvasPick::isArmed() const {
    // The holder is null until the first run.
    return _holder && _holder->isArmedBy(this);
}

void PopoverCanvasPick::setCurrent(const FillStyle& fill) {
    _current = fill;
    if (onCurrentChanged) onCurrentChanged(fill);
}

// Acts as a toggle: a second call while armed ends the pick and ignores its own arguments. The
// object must be owned by a shared_ptr, or shared_from_this throws.
void PopoverCanvasPick::run(ProviderContainer& container, std::function<void(const FillStyle&, bool)> onDone,
                            std::function<void(const FillStyle&)> onPreview, std::optional<int> stopIndex) {
    if (isArmed()) {
        // The pending pick resolves with none, which its own run then applies.
        _holder->complete();
        return;
    }
    static_cast<void>(runPick(shared_from_this(), &container, std::move(onDone), std::move(onPreview), stopIndex));
}

// The parameters are taken by value so that they live in the coroutine across the wait; the
// container is used only before it.
Task<void> PopoverCanvasPick::runPick(std::shared_ptr<PopoverCanvasPick> self, ProviderContainer* container,
                                      std::function<void(const FillStyle&, bool)> onDone,
                                      std::function<void(const FillStyle&)> onPreview, std::optional<int> stopIndex) {
    self->_holder = &container->notifier(eyedropperPickActiveProvider);
    // Previews and the result all apply to this one fill, never to an earlier preview.
    const FillStyle base = self->_lastFill;
    self->setCurrent(base);
    // The preview handler holds the object weakly, so it does not prolong its life.
    std::weak_ptr<PopoverCanvasPick> weak = self;
    auto preview = [weak, base, stopIndex, onPreview](uint32_t color) {
        auto pick = weak.lock();
        if (!pick || pick->_disposed) return;
        const FillStyle fill = fillStyleWithColor(base, stopIndex, color);
        pick->setCurrent(fill);
        if (onPreview) onPreview(fill);
    };
    Task<std::optional<uint32_t>> pending = pickColorFromCanvas(*container, self.get(), preview);
    const std::optional<uint32_t> color = co_await std::move(pending);
    // Nothing is stored or reported after dispose, and onDone is not called.
    if (self->_disposed) co_return;
    const FillStyle fill = color ? fillStyleWithColor(base, stopIndex, *color) : base;
    self->_lastFill = fill;
    self->setCurrent(fill);
    if (onDone) onDone(fill, color.has_value());
}

// Completing the pick waits for the event loop, so the caller finishes first. By then the pick may
// have ended or another owner may be armed, which is why the timer checks again.
void PopoverCanvasPick::cancelSoon() {
    if (!isArmed()) return;
    std::weak_ptr<PopoverCanvasPick> weak = weak_from_this();
    EyedropperPickNotifier* holder = _holder;
    QTimer::singleShot(0, QCoreApplication::instance(), [weak, holder] {
        // An armed pick is kept alive by its own run, which waits on the holder.
        auto pick = weak.lock();
        if (pick && holder->isArmedBy(pick.get())) holder->complete();
    });
}

void PopoverCanvasPick::dispose() {
    // Set before the cancel, so the run sees it when it resumes.
    _disposed = true;
    cancelSoon();
}

}  // namespace vd
