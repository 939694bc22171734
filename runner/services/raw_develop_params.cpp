#include "runner/services/raw_develop_params.h"

#include "framework/channels/method_arguments.h"

#include <algorithm>

namespace vd {

namespace {

std::optional<float> numberOf(const MethodArguments& args, const char* key) {
    const EncodableValue* value = args.find(key);
    if (!value) return std::nullopt;
    if (const auto* flag = value->getIf<bool>()) return *flag ? 1.0f : 0.0f;
    if (const auto* whole = value->getIf<int64_t>()) return static_cast<float>(*whole);
    if (const auto* number = value->getIf<double>()) return static_cast<float>(*number);
    return std::nullopt;
}

}  // namespace

RawDevelopParams RawDevelopParams::fromArguments(const EncodableValue& arguments) {
    const MethodArguments args(arguments);
    RawDevelopParams params;
    params.exposure = numberOf(args, "exposure").value_or(0);
    params.temperature = numberOf(args, "temperature");
    params.tint = numberOf(args, "tint");
    params.highlights = numberOf(args, "highlights").value_or(0);
    params.shadows = numberOf(args, "shadows").value_or(0);
    params.contrast = numberOf(args, "contrast").value_or(0);
    params.saturation = numberOf(args, "saturation").value_or(0);
    return params;
}

float RawDevelopParams::highlightAmount() const {
    return highlights < 0 ? 1 + std::max(highlights, -100.0f) / 100 : 1;
}

float RawDevelopParams::shadowAmount() const {
    return shadows < 100 ? std::max(shadows, -100.0f) / 100 : 1;
}

float RawDevelopParams::contrastAmount() const {
    return contrast < 100 ? 1 + std::max(contrast, -100.0f) / 200 : 1.5f;
}

float RawDevelopParams::saturationAmount() const {
    return saturation < 100 ? 1 + std::max(saturation, -100.0f) / 100 : 2;
}

}  // namespace vd
