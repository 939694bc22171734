#include "state/showcase/edit_scope/showcase_availability.h"

#include "services/showcase/renderer/showcase_renderer.h"

#include <QtGlobal>

#include <optional>

namespace vd {
namespace {

std::optional<bool>& forcedFlag() {
    static std::optional<bool> flag;
    return flag;
}

}  // namespace

void setShowcaseRendererForcedUnavailable(bool forced) {
    forcedFlag() = forced;
}

bool showcaseRendererForcedUnavailable() {
    if (forcedFlag()) return *forcedFlag();
    return qEnvironmentVariableIntValue("VIRELDECK_SHOWCASE_FORCE_UNAVAILABLE") == 1;
}

const FutureProvider<ShowcaseRendererAvailability> showcaseAvailabilityProvider(
    [](Ref&) -> Task<ShowcaseRendererAvailability> {
        if (showcaseRendererForcedUnavailable()) co_return ShowcaseUnavailable{ShowcaseUnavailableReason::gpu};
        ShowcaseRenderer& renderer = ShowcaseRenderer::instance();
        co_return co_await renderer.probe();
    });

}  // namespace vd
