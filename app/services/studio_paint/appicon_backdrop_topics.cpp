#include "services/studio_paint/appicon_backdrop_topics.h"

namespace vd {

const std::vector<AppIconBackdropTopic>& appIconBackdropTopics() {
    static const std::vector<AppIconBackdropTopic> topics{
        {"Abstract", "abstract background"},  {"Gradient", "gradient background"},
        {"Mesh", kBackdropTopicQuery},        {"Bokeh", "bokeh lights blur"},
        {"Texture", "paper texture minimal"}, {"Minimal", "minimal solid background"},
    };
    return topics;
}

}  // namespace vd
