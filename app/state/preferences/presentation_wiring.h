// What start-up connects to the presentation holders: the analytics view of the user's
// preferences and look, and the backend's content locale.
#pragma once

#include "framework/providers/override.h"

namespace vd {

class ProviderContainer;

// For the container start-up creates: analytics reads usage sharing, consent, the theme's
// name and the UI mode from their holders. Nothing is recorded while the analytics project key
// is empty, whatever the user shares.
Override analyticsAppContextFromPreferences();

// The backend client asks container's content locale for content functions. container must
// outlive the hook (start-up's container lives until the process ends).
void installContentLocaleHook(ProviderContainer& container);

}  // namespace vd
