// Where the online HDRI library's API lives: a build setting, empty by default (every request
// then fails as unreachable). The address has no trailing slash.
#pragma once

#include <string>

namespace vd {

struct PolyHavenConfig {
    static inline std::string apiBaseUrl;
    static constexpr const char* makerAddress = "https://tessaryn.app";
};

}  // namespace vd
