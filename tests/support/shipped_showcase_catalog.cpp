#include "support/shipped_showcase_catalog.h"

#include "support/test_paths.h"

namespace vd::test {

ShowcaseAssetCatalog shippedShowcaseCatalog() {
    static const ShowcaseAssetCatalog catalog =
        ShowcaseAssetCatalog::bundledFrom(sourcePath(QStringLiteral("assets/showcase/catalog.json")));
    return catalog;
}

}  // namespace vd::test
