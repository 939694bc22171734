// Whether the Showcase's 3D renderer can run on this computer; the screen chooses between the
// workspace and the unavailable card with it.
#pragma once

#include "framework/providers/providers.h"
#include "services/showcase/renderer/showcase_renderer_availability.h"

namespace vd {

// The renderer's probe: it starts the 3D engine once per process and keeps the answer.
extern const FutureProvider<ShowcaseRendererAvailability> showcaseAvailabilityProvider;

// Makes the probe answer "unavailable (gpu)" without starting anything, to show and test the
// unavailable card. Also set by VIRELDECK_SHOWCASE_FORCE_UNAVAILABLE=1 in the environment.
void setShowcaseRendererForcedUnavailable(bool forced);
bool showcaseRendererForcedUnavailable();

}  // namespace vd
