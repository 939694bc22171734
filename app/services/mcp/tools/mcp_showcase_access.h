// What the Showcase tools need of the active AppIcon document and its history, behind a narrow
// seam that the document sessions supply and tests fake.
#pragma once

#include "framework/async/task.h"
#include "services/showcase/catalog/showcase_asset_catalog.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vd {

class McpShowcaseAccess {
  public:
    virtual ~McpShowcaseAccess() = default;
    // Whether the active document is an AppIcon document.
    virtual bool isAppIcon() const = 0;
    // Held by the document: valid until the Showcase next changes, so a long one is not copied
    // to be read.
    virtual const std::optional<ShowcaseTimeline>& current() const = 0;
    // The message of the first device, environment or finish the asset catalog does not hold.
    virtual Task<std::optional<std::string>> assetProblem(ShowcaseTimeline timeline) = 0;
    // Records one step from the current Showcase to next in the active session's Showcase history
    // and runs it. False when the editor has published no command context yet.
    virtual bool commit(const ShowcaseTimeline& next, const std::string& label) = 0;

    // The asset catalog once it is known; throws when it cannot be had.
    virtual Task<ShowcaseAssetCatalog> catalog() = 0;
    // The backdrop colour a starter Showcase takes from the icon: the default backdrop when the
    // icon is not drawn within the wait a render gives it. Never fails.
    virtual Task<uint32_t> iconBackdrop() = 0;
    // Stores a starter Showcase directly, without a history step, and marks the project changed.
    // None when stored, else why an outside edit may not change the project now.
    virtual std::optional<std::string> seedStarter(const ShowcaseTimeline& starter) = 0;
    // The app name of the document's brief.
    virtual std::string briefName() const = 0;
};

}  // namespace vd
