// Where the controls report that the user reached for a feature: the analytics service when
// one is available, nothing otherwise. A narrow seam so that widgets need not know analytics.
#pragma once

#include "framework/providers/providers.h"

#include <functional>
#include <string>

namespace vd {

using FeatureUseRecorder = std::function<void(const std::string& feature)>;

extern const Provider<FeatureUseRecorder> featureUseRecorderProvider;

}  // namespace vd
