/*
 * Hands out a function that forwards a feature name to the analytics service it captured, or one
 * that does nothing when there is no service.
 */
#include "state/services/feature_use_recorder.h"

#include "state/services/analytics_providers.h"

#include <nlohmann/json.hpp>

namespace vd {

const Provider<FeatureUseRecorder> featureUseRecorderProvider([](Ref& ref) -> FeatureUseRecorder {
    std::shared_ptr<AnalyticsService> service = analyticsOrNull(ref);
    if (!service) return [](const std::string&) {};
    return [service](const std::string& feature) { static_cast<void>(service->trackFeatureUsed(feature)); };
});

}  // namespace vd
