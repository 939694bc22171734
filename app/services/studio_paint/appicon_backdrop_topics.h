// The topics the backdrop picker offers for stock photo searches.
#pragma once

#include <string>
#include <vector>

namespace vd {

struct AppIconBackdropTopic {
    std::string label;  // passes through localisation when shown
    std::string query;  // the stock search it submits

    bool operator==(const AppIconBackdropTopic& other) const = default;
};

// Abstract, Gradient, Mesh, Bokeh, Texture, Minimal, in this order.
const std::vector<AppIconBackdropTopic>& appIconBackdropTopics();

// The "Mesh" topic's query, which seeds a stock search the user has not made yet.
inline constexpr const char* kBackdropTopicQuery = "mesh gradient blur";

}  // namespace vd
