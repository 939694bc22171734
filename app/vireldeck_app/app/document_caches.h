// What the open documents keep in the process's caches, and when it is let go: a replaced project
// hands back what it held outside its layers (the Showcase scene, environments, skies, backdrop
// pictures, watermark logos); once no document is open, every document cache is emptied. Either
// way the pages freed go back to the system.
#pragma once

#include "framework/providers/provider_subscription.h"

namespace vd {

class ProviderContainer;

// Called once the replaced project's sessions have closed and before the new project's Showcase
// opens: the renderer drops the old scene (device, props, screen textures, sky), and the decoded
// environments, skies and backdrop pictures go (the new project loads its own again); watermark
// logos, the filter maps and the user patterns are kept only for the documents still open, whose
// bytes a save writes.
void releaseReplacedProject(ProviderContainer& container);

// Every document cache, in the disposer's order, with this container's decoded environments, and
// the filter maps and user patterns no open document names.
void clearAllDocumentCaches(ProviderContainer& container);

// Clears the document caches each time the last open document closes; the first document opened
// afterwards gets back the filter maps it carries. Closing any other document drops the user
// patterns no open document names.
ProviderSubscription clearDocumentCachesWhenNoneIsOpen(ProviderContainer& container);

}  // namespace vd
