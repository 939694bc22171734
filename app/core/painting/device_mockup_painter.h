// Paints the device-frame mockup pictures of the device targets: a device body around a
// fully transparent screen that lies exactly at the target's screen rectangle.
#pragma once

#include "core/constants/device_targets.h"

#include <QImage>
#include <QSize>

namespace vd {

// Long side of a shipped mockup picture, small enough to keep the assets light.
inline constexpr int kMockupMaxSide = 1200;

// The picture size whose screen area has the target's pixel size, scaled down together so
// that neither side exceeds maxSide (never scaled up).
QSize deviceMockupSize(const DeviceTarget& target, int maxSide = kMockupMaxSide);

// The target's mockup at `size` (premultiplied RGBA): transparent outside the device body
// and on the screen, whose corners are rounded as the kind of device has them.
QImage paintDeviceMockup(const DeviceTarget& target, QSize size);

}  // namespace vd
