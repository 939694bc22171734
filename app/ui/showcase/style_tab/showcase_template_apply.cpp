/*
 * Applies or appends a template to the showcase as one labelled edit, then brings the workspace in
 * line with the result. The pure step computes the new timeline; the other commits it, drops the
 * selection and pending camera, and restores playback.
 */
#include "ui/showcase/style_tab/showcase_template_apply.h"

#include "core/l10n/localized.h"
#include "services/showcase/library/showcase_starter.h"
#include "services/showcase/media/showcase_screen_media.h"
#include "services/showcase/scene/showcase_stage.h"
#include "state/showcase/edit_scope/showcase_edit_commits.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"

namespace vd {

ShowcaseTimeline showcaseTemplateApplied(const ShowcaseTimeline& timeline, const ShowcaseTemplate& templ,
                                         const std::optional<ShowcaseAssetCatalog>& catalog, bool append) {
    // Without a catalog the template is applied with a default pose and a scale of 1; with one,
    // both come from the device named in the settings.
    ShowcasePoseKey rest{};
    double scale = 1.0;
    if (catalog) {
        const std::string& device = timeline.settings.deviceId;
        rest = showcaseRestPose((*catalog)[device], showcaseFloorYOf(catalog->entries()));
        scale = showcaseTemplateDeviceScale(catalog->entries(), device);
    }
    ShowcaseTimeline applied = showcaseApplyTemplate(timeline, templ, rest, scale, append);
    const bool appIconScreens = std::holds_alternative<AppIconScreen>(applied.settings.screen) &&
                                std::holds_alternative<AppIconScreen>(applied.settings.outerScreen);
    // The anchor is left alone only if both screens are app icon screens; a single other screen is
    // enough to anchor to the device screen.
    if (appIconScreens) return applied;
    return showcaseWithAnchorFor(applied, ShowcaseAnchor::deviceScreen);
}

void applyShowcaseTemplate(ProviderContainer& providers, const QObject* context, const ShowcaseTemplate& templ,
                           bool append) {
    const std::optional<ShowcaseAssetCatalog> catalog = providers.read(showcaseLatestCatalogProvider);
    const QString label =
        append ? localized(QStringLiteral("Add template")) : localized(QStringLiteral("Apply template"));
    // The callback borrows the template and catalog by reference, so it must not be kept beyond
    // this call.
    commitShowcaseEdit(
        providers, context,
        [&templ, &catalog, append](const ShowcaseTimeline& timeline) {
            return showcaseTemplateApplied(timeline, templ, catalog, append);
        },
        label.toStdString());

    ShowcaseWorkspaceNotifier& workspace = providers.notifier(showcaseWorkspaceProvider);
    // Read before the pause, which would otherwise hide whether to resume.
    const bool wasPlaying = workspace.state().playing;
    workspace.pause();
    workspace.clearSelection();
    workspace.clearPendingCamera();
    // Read after the commit so that the seek gets the edited showcase. Replacing starts again at
    // 0, while appending leaves the playhead where it is.
    const std::optional<ShowcaseTimeline>& showcase = providers.read(appIconStudioProvider).showcase;
    if (!append && showcase) workspace.seek(0, *showcase);
    if (wasPlaying) workspace.play();
}

}  // namespace vd
