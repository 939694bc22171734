#include "vireldeck_app/app/project_analytics.h"

#include "services/analytics/analytics_service.h"
#include "state/services/analytics_providers.h"
#include "vireldeck_app/app/vireldeck_project.h"

#include <cstdint>

namespace vd {

std::string vireldeckOpenSourceName(VireldeckOpenSource source) {
    switch (source) {
        case VireldeckOpenSource::open:
            return "open";
        case VireldeckOpenSource::recent:
            return "recent";
        case VireldeckOpenSource::drop:
            return "drop";
        case VireldeckOpenSource::finder:
            return "finder";
    }
    return "open";
}

void reportProjectEvents(VireldeckProject& project, ProviderContainer& container) {
    project.onOpened = [&container](VireldeckOpenSource source) {
        if (auto analytics = analyticsOrNullFrom(container))
            static_cast<void>(analytics->trackDocumentOpened(vireldeckOpenSourceName(source)));
    };
    project.onSaved = [&container](std::int64_t mediaBytes) {
        constexpr std::int64_t mebibyte = 1048576;
        if (auto analytics = analyticsOrNullFrom(container))
            static_cast<void>(analytics->trackProjectSaved((mediaBytes + mebibyte - 1) / mebibyte));
    };
}

}  // namespace vd
