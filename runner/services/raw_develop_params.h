// The develop parameters of a RAW call and the slider mappings of the colour steps after it.
#pragma once

#include "framework/channels/encodable_value.h"

#include <optional>

namespace vd {

struct RawDevelopParams {
    float exposure = 0;                // stops
    std::optional<float> temperature;  // kelvin; absent: as shot
    std::optional<float> tint;         // absent: as shot
    float highlights = 0;              // -100..100
    float shadows = 0;                 // -100..100
    float contrast = 0;                // -100..100
    float saturation = 0;              // -100..100

    // From a call's argument map: any number (a boolean as 1 or 0); other types are absent.
    static RawDevelopParams fromArguments(const EncodableValue& arguments);

    // 1 + max(h, -100) / 100 below 0, else 1: highlights only pull bright areas down.
    float highlightAmount() const;
    // max(s, -100) / 100 below 100, else 1.
    float shadowAmount() const;
    // 1 + max(c, -100) / 200 below 100, else 1.5.
    float contrastAmount() const;
    // 1 + max(s, -100) / 100 below 100, else 2.
    float saturationAmount() const;
};

}  // namespace vd
