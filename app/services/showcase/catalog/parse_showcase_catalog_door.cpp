/*
 * Asks the backend for catalog rows newer than a known version and checks the shape of the reply.
 * Only the envelope is checked: the rows are passed on as they came. A missing backend address
 * throws before any call, whereas an unusable reply gives none.
 */
#include "services/showcase/catalog/parse_showcase_catalog_door.h"

#include "services/backend/backend_config.h"
#include "services/backend/parse_client.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace vd {

std::optional<ShowcaseServedAnswer> ParseShowcaseCatalogDoor::answerFrom(const Json& result) {
    if (!result.is_object()) return std::nullopt;
    // Only a literal true ends here; any other value of "unchanged" falls through to the checks of
    // version and rows.
    if (const auto unchanged = result.find("unchanged"); unchanged != result.end() && *unchanged == true)
        return std::nullopt;
    const auto version = result.find("version");
    const auto assets = result.find("assets");
    if (version == result.end() || !version->is_number_integer() || assets == result.end() || !assets->is_object())
        return std::nullopt;
    return ShowcaseServedAnswer{*assets, version->get<int64_t>()};
}

Task<std::optional<ShowcaseServedAnswer>> ParseShowcaseCatalogDoor::fetch(int64_t since) {
    // Without a backend there is nobody to ask; saying so beats a refused empty address.
    if (BackendConfig::apiBaseUrl.empty()) throw std::runtime_error("no backend is configured");
    std::string function = "showcaseCatalog";
    Json params = Json::object();
    params["since"] = since;
    const Json result = co_await _client.callFunction(std::move(function), std::move(params));
    co_return answerFrom(result);
}

}  // namespace vd
