#include "state/showcase/edit_scope/showcase_starter_seeding.h"

#include "framework/logging/log.h"
#include "services/showcase/library/showcase_starter.h"
#include "services/showcase/library/showcase_template.h"
#include "services/showcase/scene/showcase_stage.h"
#include "state/showcase/edit_scope/showcase_icon_backdrop.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"

#include <exception>
#include <optional>
#include <string>

namespace vd {

Task<bool> seedShowcaseIfNeeded(ProviderContainer& providers, AppIconStudioEdits* studio,
                                std::function<bool()> mounted) {
    if (providers.read(appIconStudioProvider).showcase) co_return false;
    const std::optional<std::string> sessionAtStart = providers.read(showcaseWorkspaceProvider).sessionId;

    std::optional<ShowcaseAssetCatalog> catalog;
    std::exception_ptr failure;
    try {
        catalog = co_await providers.future(showcaseReadyCatalogProvider);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!catalog) {
        logDebug("[showcase]", failureText("starter catalog", failure));
        co_return false;
    }
    const uint32_t backdrop = co_await showcaseIconBackdropWithin(providers, kShowcaseIconWait);

    // Everything may have moved on during the waits: a session switch, a project opened or a
    // Showcase set meanwhile wins over the seeding.
    if (!mounted || !mounted()) co_return false;
    if (providers.isDisposed()) co_return false;
    const ShowcaseWorkspaceState& workspace = providers.read(showcaseWorkspaceProvider);
    if (!workspace.open || workspace.sessionId != sessionAtStart || !sessionAtStart) co_return false;
    if (providers.read(appIconStudioProvider).showcase) co_return false;
    if (!studio) co_return false;

    const std::string device = kShowcaseStarterDevice;
    const ShowcasePoseKey rest = showcaseRestPose((*catalog)[device], showcaseFloorYOf(catalog->entries()));
    const double scale = showcaseTemplateDeviceScale(catalog->entries(), device);
    studio->setShowcase(showcaseStarterTimeline(backdrop, device, rest, scale));
    co_return true;
}

}  // namespace vd
