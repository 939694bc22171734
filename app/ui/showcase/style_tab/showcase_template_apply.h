// Applying a camera-move template to the Showcase as one edit, as a tile of the templates grid
// does. The timeline change is the same one the MCP tool makes for the same template and mode:
// the device's rest pose at the catalog's floor and its size relative to the default phone.
#pragma once

#include "framework/providers/provider_container.h"
#include "services/showcase/catalog/showcase_asset_catalog.h"
#include "services/showcase/library/showcase_template.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <QObject>

#include <optional>

namespace vd {

// The template applied with the rest pose and device scale the catalog gives for the timeline's
// device (the zero pose and 1 without a catalog); when either screen shows media the orbit camera
// is then anchored on the device screen.
ShowcaseTimeline showcaseTemplateApplied(const ShowcaseTimeline& timeline, const ShowcaseTemplate& templ,
                                         const std::optional<ShowcaseAssetCatalog>& catalog, bool append);

// One edit "Apply template" (or "Add template" when appending) through the edit scope above
// `context`, then the workspace reset: paused, no selection, no pending camera, back to 0 ms when
// replacing, and playing again when it played.
void applyShowcaseTemplate(ProviderContainer& providers, const QObject* context, const ShowcaseTemplate& templ,
                           bool append = false);

}  // namespace vd
