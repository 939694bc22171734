// The served catalog's door over the backend's "showcaseCatalog" cloud function.
#pragma once

#include "services/showcase/catalog/showcase_catalog_door.h"

namespace vd {

class ParseClient;

class ParseShowcaseCatalogDoor : public ShowcaseCatalogDoor {
  public:
    explicit ParseShowcaseCatalogDoor(ParseClient& client) : _client(client) {}
    Task<std::optional<ShowcaseServedAnswer>> fetch(int64_t since) override;

    // The answer a "showcaseCatalog" result stands for.
    static std::optional<ShowcaseServedAnswer> answerFrom(const Json& result);

  private:
    ParseClient& _client;
};

}  // namespace vd
