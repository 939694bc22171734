/*
 * Holds the backend settings as static values and derives the server's origin from the API base
 * URL by trimming its end.
 */
#include "services/backend/backend_config.h"

namespace vd {

std::string BackendConfig::apiBaseUrl;
std::string BackendConfig::applicationId;
std::string BackendConfig::installIdForHeaders;
std::function<std::optional<std::string>()> BackendConfig::contentLocaleHook;

std::string BackendConfig::origin() {
    return originOf(apiBaseUrl);
}

std::string BackendConfig::originOf(std::string baseUrl) {
    // At most one ending is cut: "host/api/" gives "host", while "host/api/api" gives "host/api".
    for (const std::string ending : {"/api/", "/api"}) {
        if (baseUrl.size() >= ending.size() &&
            baseUrl.compare(baseUrl.size() - ending.size(), ending.size(), ending) == 0) {
            baseUrl.erase(baseUrl.size() - ending.size());
            break;
        }
    }
    // Handles a doubled slash: "host//api" becomes "host/" above and "host" here.
    if (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
    return baseUrl;
}

}  // namespace vd
