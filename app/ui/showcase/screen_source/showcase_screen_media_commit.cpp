#include "ui/showcase/screen_source/showcase_screen_media_commit.h"

#include "core/l10n/localized.h"
#include "services/showcase/library/showcase_starter.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "ui/showcase/screen_source/showcase_screen_media_providers.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <QPointer>

namespace vd {

namespace {
// A gradient from the screen picture becomes the backdrop gradient; the colour track stays as it is.
ShowcaseTimeline withBackdropGradient(const ShowcaseTimeline& timeline, const GradientFill& fill) {
    ShowcaseSettings settings = timeline.settings;
    settings.backdropGradient = fill;
    settings.backdropImage.reset();
    return timeline.copyWith(settings);
}
}  // namespace

Task<void> commitShowcaseScreenMedia(ProviderContainer& providers, QObject* context, ShowcaseTimelineUpdate update,
                                     std::optional<std::string> picturePath) {
    QPointer<QObject> alive(context);
    std::optional<GradientFill> fill;
    const std::optional<ShowcaseTimeline>& current = providers.read(showcaseTimelineProvider);
    if (picturePath && current && showcaseBackdropIsSeed(*current)) {
        ShowcaseScreenBackdropLoad load = providers.read(showcaseScreenBackdropLoadProvider);
        Task<std::optional<GradientFill>> loading = load(*picturePath);
        fill = co_await loading;
        if (!alive) co_return;
    }
    commitShowcaseEdit(
        providers, context,
        [&update, &fill](const ShowcaseTimeline& t) {
            ShowcaseTimeline result = update(t);
            // Checked again on the result: a backdrop the user changed meanwhile is left alone.
            if (!fill || !showcaseBackdropIsSeed(result)) return result;
            return withBackdropGradient(result, *fill);
        },
        localized(QStringLiteral("Screen")).toStdString());
}

void showShowcaseNotAPictureNotice() {
    showTessarynNotice(localized(QStringLiteral("That file is not a picture Tessaryn can read.")), NoticeKind::warning);
}

void showShowcaseNotAVideoNotice() {
    showTessarynNotice(localized(QStringLiteral("That file is not a video Tessaryn can play - use MP4 or MOV.")),
                       NoticeKind::warning);
}

}  // namespace vd
