#include "layers/adjustments/camera_calibration.h"

#include "layers/adjustments/adjustment_hash.h"
#include "layers/adjustments/adjustment_json.h"

#include <nlohmann/json.hpp>

namespace vd {

bool CameraCalibration::isIdentity() const {
    for (double value : {rH, rS, gH, gS, bH, bS, shadowTint})
        if (!adjustment_json::neutral(value, 0.0)) return false;
    return true;
}

CameraCalibration CameraCalibration::copyWith(std::optional<double> rH, std::optional<double> rS,
                                              std::optional<double> gH, std::optional<double> gS,
                                              std::optional<double> bH, std::optional<double> bS,
                                              std::optional<double> shadowTint) const {
    return CameraCalibration{rH.value_or(this->rH),
                             rS.value_or(this->rS),
                             gH.value_or(this->gH),
                             gS.value_or(this->gS),
                             bH.value_or(this->bH),
                             bS.value_or(this->bS),
                             shadowTint.value_or(this->shadowTint)};
}

size_t CameraCalibration::hash() const {
    return hashDoubles(7, {rH, rS, gH, gS, bH, bS, shadowTint});
}

std::optional<Json> CameraCalibration::toJson() const {
    if (isIdentity()) return std::nullopt;
    Json json = Json::object();
    const std::pair<const char*, double> members[] = {
        {"rH", rH}, {"rS", rS}, {"gH", gH}, {"gS", gS}, {"bH", bH}, {"bS", bS}, {"shadowTint", shadowTint}};
    for (const auto& [key, value] : members)
        if (adjustment_json::writable(value, 0.0)) json[key] = adjustment_json::number(value);
    return json;
}

std::optional<CameraCalibration> CameraCalibration::fromJson(const Json& json) {
    using adjustment_json::numberOr;
    adjustment_json::requireMapOrNull(json, "\"calibration\"");
    if (json.is_null()) return std::nullopt;
    CameraCalibration calibration{numberOr(json, "rH", 0),        numberOr(json, "rS", 0), numberOr(json, "gH", 0),
                                  numberOr(json, "gS", 0),        numberOr(json, "bH", 0), numberOr(json, "bS", 0),
                                  numberOr(json, "shadowTint", 0)};
    if (calibration.isIdentity()) return std::nullopt;
    return calibration;
}

}  // namespace vd
