#include "state/showcase/edit_scope/showcase_icon_backdrop.h"

#include "framework/async/timeout.h"
#include "framework/logging/log.h"
#include "services/showcase/library/showcase_starter.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"

#include <exception>
#include <optional>
#include <span>
#include <string>

namespace vd {

Task<uint32_t> showcaseIconBackdrop(ProviderContainer& providers) {
    std::exception_ptr failure;
    try {
        const ShowcaseIconRender render = providers.read(showcaseIconRenderProvider);
        QImage icon = co_await render(128);
        if (icon.isNull()) co_return kShowcaseFallbackBackdrop;
        // Straight, not premultiplied, alpha.
        const QImage rgba = icon.convertToFormat(QImage::Format_RGBA8888);
        icon = QImage();
        const std::span<const uint8_t> bytes(rgba.constBits(), static_cast<size_t>(rgba.sizeInBytes()));
        if (bytes.empty()) co_return kShowcaseFallbackBackdrop;
        co_return showcaseBackdropFromIcon(bytes);
    } catch (...) {
        failure = std::current_exception();
    }
    logDebug("[showcase]", failureText("backdrop from icon", failure));
    co_return kShowcaseFallbackBackdrop;
}

Task<uint32_t> showcaseIconBackdropWithin(ProviderContainer& providers, std::chrono::milliseconds wait) {
    Task<std::optional<uint32_t>> colouring = withTimeout(showcaseIconBackdrop(providers), wait);
    const std::optional<uint32_t> backdrop = co_await std::move(colouring);
    if (backdrop) co_return *backdrop;
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(wait).count();
    logDebug("[showcase]", "starter backdrop: the icon was not drawn within " + std::to_string(waited) +
                               " s - the default colour is used");
    co_return kShowcaseFallbackBackdrop;
}

}  // namespace vd
