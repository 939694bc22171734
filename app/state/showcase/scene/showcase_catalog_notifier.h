// The Showcase catalog the application works with: the shipped catalog with the cached served
// rows over it as soon as it loads, then once per run a newer served catalog when the backend
// has one. Until the first load the catalog is none.
#pragma once

#include "framework/lifetime/alive_token.h"
#include "framework/providers/providers.h"
#include "services/showcase/asset_store/showcase_remote_rows.h"
#include "services/showcase/catalog/showcase_asset_catalog.h"
#include "services/showcase/catalog/showcase_served_catalog.h"

#include <memory>
#include <optional>

namespace vd {

class ShowcaseCatalogNotifier : public Notifier<std::optional<ShowcaseAssetCatalog>> {
  public:
    std::optional<ShowcaseAssetCatalog> build(Ref& ref) override;

  private:
    Task<void> loadThenRefresh(std::shared_ptr<ShowcaseServedCatalog> served, AliveToken alive);

    AliveFlag _alive;
};

// The served catalog's source; the backend by default.
extern const Provider<std::shared_ptr<ShowcaseServedCatalog>> showcaseServedCatalogProvider;
extern const NotifierProvider<ShowcaseCatalogNotifier> showcaseCatalogProvider;
// Where the asset store asks for download rows; the backend by default.
extern const Provider<std::shared_ptr<ShowcaseRemoteRows>> showcaseRemoteRowsProvider;

}  // namespace vd
