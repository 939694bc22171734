// Where element descriptions come from: the backend's "elementsGet", asked in batches of 50.
#pragma once

#include "framework/async/task.h"
#include "services/elements/element_models.h"

#include <memory>
#include <string>
#include <vector>

namespace vd {

class ParseClient;

class ElementCatalogSource {
  public:
    virtual ~ElementCatalogSource() = default;
    // The descriptions the backend gives for ids, in order; malformed ones are dropped. Throws
    // the backend client's error when a call fails.
    virtual Task<std::vector<ElementAssetInfo>> get(std::vector<std::string> ids) = 0;
};

class TessarynElementCatalogSource : public ElementCatalogSource {
  public:
    static constexpr size_t kBatch = 50;

    // Without a client it makes its own, with a 30-second time-out.
    explicit TessarynElementCatalogSource(std::shared_ptr<ParseClient> backend = {});
    Task<std::vector<ElementAssetInfo>> get(std::vector<std::string> ids) override;

  private:
    std::shared_ptr<ParseClient> _backend;
};

}  // namespace vd
