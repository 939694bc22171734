// The one road of Showcase and brief edits made on the Showcase screens: each is one labelled
// step of the Showcase history that the nearest edit scope carries. An edit that changes nothing
// records nothing, so it neither adds a step nor marks the project dirty.
#pragma once

#include "framework/providers/provider_container.h"
#include "services/showcase/timeline/showcase_timeline.h"
#include "services/studio/appicon_brief.h"

#include <QObject>

#include <functional>
#include <string>

namespace vd {

using ShowcaseTimelineUpdate = std::function<ShowcaseTimeline(const ShowcaseTimeline&)>;
using AppIconBriefUpdate = std::function<AppIconBrief(const AppIconBrief&)>;

// `context` only locates the scope. `update` runs at most once, on the Showcase current now; it
// is not called when there is no scope or no Showcase. True when a step was recorded.
bool commitShowcaseEdit(ProviderContainer& providers, const QObject* context, const ShowcaseTimelineUpdate& update,
                        const std::string& label);
bool commitShowcaseBriefEdit(ProviderContainer& providers, const QObject* context, const AppIconBriefUpdate& update,
                             const std::string& label);

}  // namespace vd
