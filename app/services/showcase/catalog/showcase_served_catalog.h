// The catalog the backend serves, cached in one file and laid over the shipped catalog. Loading
// never waits for the network; the backend is asked at most once per object.
#pragma once

#include "services/showcase/catalog/showcase_asset_catalog.h"
#include "services/showcase/catalog/showcase_catalog_door.h"

#include <coroutine>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vd {

class ShowcaseServedCatalog {
  public:
    using Loader = std::function<ShowcaseAssetCatalog()>;
    using Locator = std::function<std::filesystem::path()>;

    explicit ShowcaseServedCatalog(std::shared_ptr<ShowcaseCatalogDoor> door, Loader loader = {}, Locator locator = {});
    ShowcaseServedCatalog(const ShowcaseServedCatalog&) = delete;
    ShowcaseServedCatalog& operator=(const ShowcaseServedCatalog&) = delete;

    // The shipped catalog with the cached served rows over it; fails only when the shipped one does.
    Task<ShowcaseAssetCatalog> load();
    // True when a newer served catalog was fetched and cached. Every call answers the outcome
    // of the first call's single request.
    Task<bool> refreshOnce();

    // "served_catalog.json" in the "showcase" folder of the application data directory.
    static std::filesystem::path defaultFile();

  private:
    struct RefreshState {
        std::optional<bool> result;
        std::vector<std::coroutine_handle<>> waiters;
    };

    std::optional<ShowcaseServedAnswer> readCache() const;
    Task<bool> fetchAndStore();
    static Task<void> runRefresh(ShowcaseServedCatalog* self);

    std::shared_ptr<ShowcaseCatalogDoor> _door;
    Loader _loader;
    Locator _locator;
    std::unique_ptr<RefreshState> _refresh;
    std::optional<Task<void>> _runner;
};

}  // namespace vd
