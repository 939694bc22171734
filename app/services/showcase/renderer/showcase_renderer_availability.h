// What a probe of the Showcase renderer found.
#pragma once

#include <variant>

namespace vd {

enum class ShowcaseUnavailableReason { web, gpu };

struct ShowcaseAvailable {
    bool operator==(const ShowcaseAvailable&) const = default;
};

struct ShowcaseUnavailable {
    ShowcaseUnavailableReason reason = ShowcaseUnavailableReason::gpu;
    bool operator==(const ShowcaseUnavailable&) const = default;
};

using ShowcaseRendererAvailability = std::variant<ShowcaseAvailable, ShowcaseUnavailable>;

}  // namespace vd
