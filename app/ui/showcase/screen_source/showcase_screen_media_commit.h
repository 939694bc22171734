// The one edit that puts new media on a device screen. On a Showcase whose backdrop is still the
// seeded one, a picture also lends the backdrop its colours, in the same undo step.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/provider_container.h"
#include "state/showcase/edit_scope/showcase_edit_commits.h"

#include <QObject>

#include <optional>
#include <string>

namespace vd {

// Completes after the edit, or after giving up when context goes away during the backdrop load.
Task<void> commitShowcaseScreenMedia(ProviderContainer& providers, QObject* context, ShowcaseTimelineUpdate update,
                                     std::optional<std::string> picturePath);

// The card's warnings for a refused drop.
void showShowcaseNotAPictureNotice();
void showShowcaseNotAVideoNotice();

}  // namespace vd
