// Catalog entries of the kinds the scene tests need: a phone, a laptop, a foldable, a backdrop and
// a few props.
#pragma once

#include "services/showcase/scene/showcase_catalog_entry.h"

#include <vector>

namespace vd::test {

ShowcaseCatalogEntry phoneEntry();
ShowcaseCatalogEntry laptopEntry();
ShowcaseCatalogEntry foldableEntry();
std::vector<ShowcaseCatalogEntry> sceneCatalog();

}  // namespace vd::test
