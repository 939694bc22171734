// The Showcase catalog the program ships, read once from the source tree, for suites that need
// its real devices, environments and templates.
#pragma once

#include "services/showcase/catalog/showcase_asset_catalog.h"

namespace vd::test {

ShowcaseAssetCatalog shippedShowcaseCatalog();

}  // namespace vd::test
