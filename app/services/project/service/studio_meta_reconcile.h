// The studio section names a device and how many of its frames lie side by side on the canvas;
// a canvas whose width is a whole number of frames of that device is trusted over a stale count.
#pragma once

#include "framework/values/json.h"

#include <QSizeF>

#include <optional>

namespace vd {

// Throws std::invalid_argument for a "deviceId" that is present but not a string.
std::optional<Json> reconcileStudioMeta(QSizeF canvas, const std::optional<Json>& meta);

}  // namespace vd
