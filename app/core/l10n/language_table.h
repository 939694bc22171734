// A language's table as read from its asset: the dictionary and the language code.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace vd {

struct LanguageTable {
    nlohmann::json dictionary = nlohmann::json::object();
    std::string languageCode = "en";

    bool operator==(const LanguageTable&) const = default;
};

}  // namespace vd
