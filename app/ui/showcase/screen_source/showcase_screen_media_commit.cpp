#include "ui/showcase/screen_source/showcase_screen_media_commit.h"

#include "core/l10n/localized.h"
#include "services/showcase/library/showcase_starter.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "ui/showcase/screen_source/showcase_screen_media_providers.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <QPointer>

#include <algorithm>
#include <map>

namespace vd {

struct ShowcaseScreenChoice::Turns {
    std::uint64_t taken = 0;
    std::map<ShowcaseScreenSlot, std::uint64_t> latest{};
};

namespace {

const Provider<std::shared_ptr<ShowcaseScreenChoice::Turns>> screenChoiceTurnsProvider([](Ref&) {
    return std::make_shared<ShowcaseScreenChoice::Turns>();
});

// A gradient from the screen picture becomes the backdrop gradient; the colour track stays as it is.
ShowcaseTimeline withBackdropGradient(const ShowcaseTimeline& timeline, const GradientFill& fill) {
    ShowcaseSettings settings = timeline.settings;
    settings.backdropGradient = fill;
    settings.backdropImage.reset();
    return timeline.copyWith(settings);
}
}  // namespace

ShowcaseScreenChoice::ShowcaseScreenChoice(ProviderContainer& providers, std::vector<ShowcaseScreenSlot> screens)
    : _turns(providers.read(screenChoiceTurnsProvider)), _screens(std::move(screens)), _number(++_turns->taken) {
    for (ShowcaseScreenSlot screen : _screens) _turns->latest[screen] = _number;
}

bool ShowcaseScreenChoice::isLatest() const {
    return std::all_of(_screens.begin(), _screens.end(),
                       [this](ShowcaseScreenSlot screen) { return _turns->latest[screen] == _number; });
}

Task<void> commitShowcaseScreenMedia(ProviderContainer& providers, QObject* context, ShowcaseScreenChoice choice,
                                     ShowcaseTimelineUpdate update, std::optional<std::string> picturePath) {
    // The edit goes where the scope placed it: the card that asked may be rebuilt while the
    // picture is read, and the choice must not be lost with it.
    const ShowcaseEditScope* scope = ShowcaseEditScope::maybeOf(context);
    QPointer<QObject> owner(scope ? scope->parent() : context);
    std::optional<GradientFill> fill;
    const std::optional<ShowcaseTimeline>& current = providers.read(showcaseTimelineProvider);
    if (picturePath && current && showcaseBackdropIsSeed(*current)) {
        ShowcaseScreenBackdropLoad load = providers.read(showcaseScreenBackdropLoadProvider);
        Task<std::optional<GradientFill>> loading = load(*picturePath);
        fill = co_await loading;
        if (!owner || !choice.isLatest()) co_return;
    }
    commitShowcaseEdit(
        providers, owner,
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
