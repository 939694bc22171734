// Split toning and colour grading: tints and luminance shifts for shadows, midtones,
// highlights and the whole picture.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vd {

struct SplitTone {
    uint32_t s = 0xFF808080u;  // shadow tint; mid grey tints nothing
    uint32_t m = 0xFF808080u;
    uint32_t h = 0xFF808080u;
    double strength = 0.5;  // inactive at 1e-6 or less
    double balance = 0.0;
    double sLum = 0.0;
    double mLum = 0.0;
    double hLum = 0.0;
    uint32_t g = 0xFF808080u;
    double gLum = 0.0;
    double blending = 0.5;

    bool isActive() const { return strength > 1e-6; }
    SplitTone copyWith(std::optional<uint32_t> s = std::nullopt, std::optional<uint32_t> m = std::nullopt,
                       std::optional<uint32_t> h = std::nullopt, std::optional<double> strength = std::nullopt,
                       std::optional<double> balance = std::nullopt, std::optional<double> sLum = std::nullopt,
                       std::optional<double> mLum = std::nullopt, std::optional<double> hLum = std::nullopt,
                       std::optional<uint32_t> g = std::nullopt, std::optional<double> gLum = std::nullopt,
                       std::optional<double> blending = std::nullopt) const;
    bool operator==(const SplitTone& other) const = default;
    size_t hash() const;
    std::optional<Json> toJson() const;
    static std::optional<SplitTone> fromJson(const Json& json);
};

}  // namespace vd
