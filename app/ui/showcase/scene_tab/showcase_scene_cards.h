// The cards of the inspector's Scene tab: Environment, Objects, Podium and Color, and under the
// Advanced heading the Key light, Rim light and Fill light cards. The inspector takes
// showcaseSceneCards as its source of Scene cards.
#pragma once

#include "framework/async/task.h"
#include "services/polyhaven/model/polyhaven_asset.h"
#include "ui/showcase/inspector/showcase_inspector_build.h"

#include <memory>
#include <vector>

namespace vd {

std::vector<ShowcaseTabbedCard> showcaseSceneCards(ShowcaseInspectorBuild& build);

// Prepares an environment picked in the online library and, once it is ready, makes it the
// Showcase's environment in one step; a failure leaves the Showcase as it is and says so. Nothing
// is written when the road (the inspector) has gone meanwhile.
Task<void> showcaseUseEnvironment(ProviderContainer& providers, std::weak_ptr<ShowcaseInspectorEditRoad> road,
                                  PolyHavenAsset asset);

// One card each, for the cards' own tests and for callers that place them singly.
ShowcaseTabbedCard showcaseEnvironmentCard(ShowcaseInspectorBuild& build);
ShowcaseTabbedCard showcaseKeyLightCard(ShowcaseInspectorBuild& build);
ShowcaseTabbedCard showcaseSpotLightCard(ShowcaseInspectorBuild& build, bool rim);
ShowcaseTabbedCard showcaseColorCard(ShowcaseInspectorBuild& build);

}  // namespace vd
