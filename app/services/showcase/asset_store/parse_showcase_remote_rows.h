// Download rows from the backend's "elementsGet" function.
#pragma once

#include "framework/values/json.h"
#include "services/showcase/asset_store/showcase_remote_rows.h"

namespace vd {

class ParseClient;

class ParseShowcaseRemoteRows : public ShowcaseRemoteRows {
  public:
    explicit ParseShowcaseRemoteRows(ParseClient& client) : _client(client) {}

    Task<ShowcaseRemoteRowMap> fetch(std::vector<std::string> ids) override;

    // The usable rows of an "elementsGet" result: 3D scene items with a well-formed asset.
    static ShowcaseRemoteRowMap rowsOf(const Json& result);

  private:
    ParseClient& _client;
};

}  // namespace vd
