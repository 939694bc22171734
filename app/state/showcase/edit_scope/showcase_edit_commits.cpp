#include "state/showcase/edit_scope/showcase_edit_commits.h"

#include "commands/showcase/set_app_icon_brief_command.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/studio/appicon_studio_controller.h"

#include <memory>

namespace vd {

bool commitShowcaseEdit(ProviderContainer& providers, const QObject* context, const ShowcaseTimelineUpdate& update,
                        const std::string& label) {
    ShowcaseEditScope* scope = ShowcaseEditScope::maybeOf(context);
    if (!scope) return false;
    // A copy: the update must see the value of this moment, not a reference the edit replaces.
    const std::optional<ShowcaseTimeline> current = providers.read(appIconStudioProvider).showcase;
    if (!current) return false;
    const ShowcaseTimeline next = update(*current);
    return commitShowcaseEdit(scope->history(), scope->context(), current, next, label);
}

bool commitShowcaseBriefEdit(ProviderContainer& providers, const QObject* context, const AppIconBriefUpdate& update,
                             const std::string& label) {
    ShowcaseEditScope* scope = ShowcaseEditScope::maybeOf(context);
    if (!scope) return false;
    const AppIconBrief current = providers.read(appIconStudioProvider).brief;
    AppIconBrief next = update(current);
    if (next == current) return false;
    auto command = std::make_shared<SetAppIconBriefCommand>(
        std::make_shared<const AppIconBrief>(current), std::make_shared<const AppIconBrief>(std::move(next)), label);
    HistoryManager& history = scope->history();
    history.execute(command, scope->context());
    // A refused edit (a design run, a locked page) leaves no step behind.
    return !history.undoStack().empty() && history.undoStack().back().command == command;
}

}  // namespace vd
