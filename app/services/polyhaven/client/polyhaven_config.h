// Where the online HDRI library's API lives: the library's public endpoint unless the user's
// settings name another (see polyHavenApiBaseUrlFrom). The address has no trailing slash; an empty
// one makes every request fail as unreachable.
#pragma once

#include <optional>
#include <string>

namespace vd {

struct PolyHavenConfig {
    static constexpr const char* publicApiBaseUrl = "https://api.polyhaven.com";
    static inline std::string apiBaseUrl = publicApiBaseUrl;
    static constexpr const char* makerAddress = "https://tessaryn.app";
    // The preference that names another API address.
    static constexpr const char* apiUrlPreference = "tessaryn_polyhaven_api_url";
};

// The API address a setting names: trimmed and without trailing slashes, when it is an http or
// https address with a host; otherwise (none, blank, malformed) PolyHavenConfig::apiBaseUrl.
std::string polyHavenApiBaseUrlFrom(const std::optional<std::string>& setting);

}  // namespace vd
