// Plugs develop grading into the engine: the built-in LUT looks for the LUT cache, the program's
// load, the image layers' grade and the export warmer of adjustment layers' tables. The
// adjustment layers' grader itself is adjustmentLayerGrade (graded_image.h), which start-up
// hands to the compositor. UI thread; the subscription removes what this installed.
#pragma once

#include "framework/async/task.h"
#include "framework/lifetime/subscription.h"

#include <QString>

#include <optional>
#include <string_view>

namespace vd {

struct WarmRecord;

// The absolute path of a built-in look's picture, older ids mapped; none for other ids.
std::optional<QString> builtInLutAsset(std::string_view lutId);

// Loads the LUT and tone-curve table of an adjustment layer before a flatten.
Task<void> warmAdjustmentLayer(WarmRecord record);

[[nodiscard]] Subscription installAdjustmentGrading();

}  // namespace vd
