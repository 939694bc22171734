#include "engine/render3d/device/device_bake_key.h"

#include "framework/values/json_number.h"

#include <cmath>

namespace vd {
namespace {

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
    return out;
}

// Whole numbers with ".0", others the shortest text that reads back the same.
std::string doubleText(double value) {
    return std::isfinite(value) ? jsonDouble(value).dump() : "null";
}

std::string flag(bool value) {
    return value ? "true" : "false";
}

}  // namespace

std::string device3dMaterialKey(const Device3DOverrides& overrides, const std::set<std::string>& hidden) {
    if (overrides.empty() && hidden.empty()) return "";
    std::vector<std::string> named;
    for (const auto& [name, override] : overrides) named.push_back(name + "=" + override.toString());
    return joined(named, ",") + "|" + joined(std::vector<std::string>(hidden.begin(), hidden.end()), ",");
}

std::string device3dBakeSignature(const Device3DSignatureInputs& in) {
    std::string text = joined({doubleText(in.yaw), doubleText(in.pitch), doubleText(in.roll), doubleText(in.fov),
                               doubleText(in.zoom), std::to_string(in.size.width()), std::to_string(in.size.height()),
                               flag(in.draft), in.screenMaterialIndex ? std::to_string(*in.screenMaterialIndex) : "null",
                               in.screen, flag(in.flatShade), in.hdriId ? *in.hdriId : "none",
                               doubleText(in.intensity), doubleText(in.rotation), "s" + std::to_string(in.sceneSerial)},
                              "|");
    if (!in.materialKey.empty()) text += "|m:" + in.materialKey;
    return text;
}

}  // namespace vd
