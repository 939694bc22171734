// What the open documents keep in the process's caches, and when it is let go: a replaced project
// hands back the Showcase scene the renderer holds for it; once no document is open, every
// document cache is emptied.
#pragma once

#include "framework/providers/provider_subscription.h"

namespace vd {

class ProviderContainer;

// The renderer drops the scene of the project that was open (device, props, screen textures, sky);
// the live viewport then draws the new project's scene from scratch.
void releaseReplacedProjectScene();

// Every document cache, in the disposer's order, with this container's decoded environments.
void clearAllDocumentCaches(ProviderContainer& container);

// Clears the document caches each time the last open document closes.
ProviderSubscription clearDocumentCachesWhenNoneIsOpen(ProviderContainer& container);

}  // namespace vd
