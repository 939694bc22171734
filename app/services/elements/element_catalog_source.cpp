/*
 * Fetches element descriptions from the backend batch by batch, each call awaited before the next,
 * and gathers the decodable ones in one list.
 */
#include "services/elements/element_catalog_source.h"

#include "services/backend/parse_client.h"

#include <nlohmann/json.hpp>

namespace vd {

TessarynElementCatalogSource::TessarynElementCatalogSource(std::shared_ptr<ParseClient> backend)
    : _backend(backend ? std::move(backend) : std::make_shared<ParseClient>(std::chrono::seconds(30))) {}

Task<std::vector<ElementAssetInfo>> TessarynElementCatalogSource::get(std::vector<std::string> ids) {
    std::vector<ElementAssetInfo> found;
    // With 120 ids the calls cover 0 to 49, 50 to 99 and 100 to 119; no ids means no call.
    for (size_t start = 0; start < ids.size(); start += kBatch) {
        Json arguments = Json::object();
        arguments["ids"] = std::vector<std::string>(ids.begin() + start, ids.begin() + std::min(ids.size(), start + kBatch));
        arguments["tree"] = true;
        arguments["accept"] = Json::array({"animated", "badge"});
        Task<Json> calling = _backend->callFunction("elementsGet", std::move(arguments));
        const Json reply = co_await calling;
        const auto items = reply.find("items");
        // A reply without an item array skips only its own batch.
        if (items == reply.end() || !items->is_array()) continue;
        // The result can be shorter than ids, so match entries by id and not by position.
        for (const Json& item : *items)
            if (std::optional<ElementAssetInfo> info = ElementAssetInfo::fromJson(item)) found.push_back(std::move(*info));
    }
    co_return found;
}

}  // namespace vd
