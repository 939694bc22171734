/*
 * Returns the studio object with its frame count corrected to fit the canvas, or as it came when
 * no whole number of frames from 1 to 10 fits.
 */
#include "services/project/service/studio_meta_reconcile.h"

#include "core/constants/device_targets.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace vd {

std::optional<Json> reconcileStudioMeta(QSizeF canvas, const std::optional<Json>& meta) {
    if (!meta) return std::nullopt;
    std::string deviceId;
    if (const auto id = meta->find("deviceId"); id != meta->end()) {
        if (!id->is_string()) throw std::invalid_argument("studio: \"deviceId\" is not a string");
        deviceId = id->get<std::string>();
    }
    const DeviceTarget* target = DeviceTargets::byId(deviceId);
    if (target == nullptr || target->width <= 0) return meta;
    const double frames = std::round(canvas.width() / target->width);
    const auto count = meta->find("frameCount");
    const bool sameCount = count != meta->end() && count->is_number() && count->get<double>() == frames;
    // With a target 400 wide and 800 high, a 1200 x 800 canvas gives 3 frames, so a stored count
    // of 2 becomes 3; at 1210 wide, 10 are left over and the 2 stays.
    if (std::abs(canvas.width() - frames * target->width) >= 0.01 ||
        std::abs(canvas.height() - target->height) >= 0.01 || frames < 1 || frames > 10 || sameCount)
        return meta;
    Json reconciled = *meta;
    reconciled["frameCount"] = static_cast<int>(frames);
    return reconciled;
}

}  // namespace vd
