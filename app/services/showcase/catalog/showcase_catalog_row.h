// Reading one row of a Showcase asset catalog, and the views of an entry the scene driver takes.
#pragma once

#include "framework/values/json.h"
#include "services/showcase/scene/showcase_catalog_entry.h"
#include "services/showcase/scene/showcase_environment.h"

#include <QByteArray>

#include <optional>
#include <string>

namespace vd {

// The entry a row stands for, or none when the row breaks a rule that rejects it. Sub-objects
// that break their own rule become none without rejecting the row.
std::optional<ShowcaseCatalogEntry> showcaseCatalogEntryFromJson(const std::string& id, const Json& value);

// The entry as one screen of a foldable sees it: the cover screen when `outer`, else the inner
// one; an entry without a hinge or an inner screen answers itself.
ShowcaseCatalogEntry showcaseEntryForScreen(const ShowcaseCatalogEntry& entry, bool outer);

ShowcaseEnvironment showcaseEnvironmentWith(const ShowcaseCatalogEntry& entry, QByteArray iblBytes);

// The name of an asset kind as the catalog writes it, and back.
const char* showcaseAssetKindName(ShowcaseAssetKind kind);
std::optional<ShowcaseAssetKind> showcaseAssetKindNamed(const std::string& name);

}  // namespace vd
