// The headers every backend call carries and the language a function answers in.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vd {

// Content functions answer in the content locale when the hook gives one; every other
// function answers in the loaded interface language.
std::string backendLanguageFor(std::string_view functionName);

// Accept-Language, X-Parse-Installation-Id (when known), X-Tessaryn-Channel, X-Tessaryn-Edition.
std::vector<std::pair<std::string, std::string>> backendRequestHeaders();

// appVersion, build and osVersion of this build, each only when not empty.
std::vector<std::pair<std::string, std::string>> clientBuildInfoParams();

}  // namespace vd
