// Process-wide settings of the backend client. The base URL and application id are build
// settings, empty by default; the install id is filled in by the account session store.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vd {

struct BackendConfig {
    // Whose path ends in /api; a function is posted to apiBaseUrl + "/functions/" + name.
    static std::string apiBaseUrl;
    static std::string applicationId;
    static std::string installIdForHeaders;
    // Answers the content locale ("en", "vi") or nothing; set once at start-up.
    static std::function<std::optional<std::string>()> contentLocaleHook;

    static constexpr const char* channel = "direct";
    static constexpr const char* edition = "vireldeck";

    // apiBaseUrl without a trailing "/api" or "/api/", then without one trailing "/".
    static std::string origin();
    static std::string originOf(std::string baseUrl);
};

}  // namespace vd
