// The kinds of corner art this program draws, by schema token, in the order they were added.
// The arts add themselves at start-up; a recipe naming a token that is not here is not read.
#pragma once

#include "engine/generators/corner_art/corner_art.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vd {

class CornerArtCatalog {
  public:
    // A later kind with the same token replaces the earlier one in its place.
    static void add(std::shared_ptr<const CornerArt> kind);
    static std::shared_ptr<const CornerArt> find(std::string_view token);
    static std::vector<std::shared_ptr<const CornerArt>> all();
    // Each kind's token and default value.
    static std::vector<std::pair<std::string, ParamValues>> defaultsByToken();

    // For tests.
    static void clearForTesting();
};

}  // namespace vd
