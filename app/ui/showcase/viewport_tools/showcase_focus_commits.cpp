#include "ui/showcase/viewport_tools/showcase_focus_commits.h"

#include "core/l10n/localized.h"
#include "services/showcase/camera/showcase_focus.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "state/showcase/edit_scope/showcase_edit_commits.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"

namespace vd {

ShowcaseLensKey showcaseLensKeyAt(const ShowcaseTimeline& timeline, int64_t tMs) {
    if (timeline.lens.empty()) return ShowcaseLensKey{};
    return ShowcaseLensKey::sample(timeline.lens, static_cast<double>(tMs));
}

bool commitShowcaseFocusOffset(ProviderContainer& providers, const QObject* context,
                               const std::function<double(double)>& transform) {
    const int64_t at = providers.read(showcaseWorkspaceProvider).playheadMs;
    return commitShowcaseEdit(
        providers, context,
        [&transform, at](const ShowcaseTimeline& timeline) {
            const ShowcaseLensKey current = showcaseLensKeyAt(timeline, at);
            const ShowcaseLensKey next = current.copyWith(std::nullopt, transform(current.focusOffsetM));
            return showcaseWriteTrackValue(timeline, ShowcaseTrackId::lens, at, next);
        },
        localized("Focus").toStdString());
}

bool nudgeShowcaseFocus(ProviderContainer& providers, const QObject* context, bool increase, bool fine) {
    const double step = fine ? 0.0001 : 0.001;
    return commitShowcaseFocusOffset(providers, context, [step, increase](double x) {
        return showcaseSnapFocusOffset(increase ? x + step : x - step, step);
    });
}

}  // namespace vd
