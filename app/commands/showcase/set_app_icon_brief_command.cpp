/*
 * Hands the studio the brief for the requested direction, and does nothing when the context has no
 * studio or that brief is null.
 */
#include "commands/showcase/set_app_icon_brief_command.h"

#include "commands/history/command_context.h"

namespace vd {

void SetAppIconBriefCommand::execute(const CommandContext& context) {
    if (context.appIconStudio && _after) context.appIconStudio->setBrief(*_after);
}

void SetAppIconBriefCommand::undo(const CommandContext& context) {
    if (context.appIconStudio && _before) context.appIconStudio->setBrief(*_before);
}

}  // namespace vd
