// The cards the other Showcase modules make for the screen's inspector.
#pragma once

#include "ui/showcase/inspector/showcase_inspector.h"

namespace vd {

class ProviderContainer;

// The Style tab with the source card's media well as its photo well, the Scene tab, and the screen
// source cards with their name field and wallpaper picker.
ShowcaseInspectorCardSources showcaseInspectorCardSources(ProviderContainer& providers);

}  // namespace vd
