// The typed values a filter runs with, one kind per parameter kind. Every kind compares by
// content and hashes consistently with that comparison; -0.0 and 0.0 are one number.
#pragma once

#include "engine/filters/model/blur_pin.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vd {

// A number; NaN equals nothing, itself included.
struct NumberValue {
    double value = 0.0;

    bool operator==(const NumberValue& other) const = default;
    size_t hash() const;
    std::string toString() const;
};

// The wire value of the chosen option.
struct ChoiceValue {
    std::string value;

    bool operator==(const ChoiceValue& other) const = default;
    size_t hash() const;
    std::string toString() const;
};

struct FlagValue {
    bool value = false;

    bool operator==(const FlagValue& other) const = default;
    size_t hash() const;
    std::string toString() const;
};

// A position as fractions 0..1 of the layer's visible area.
struct PointValue {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const PointValue& other) const = default;
    size_t hash() const;
    std::string toString() const;
};

// One point of a shear curve: a height y (0 at the top, 1 at the bottom) and a horizontal
// offset as a fraction of the width.
struct CurvePoint {
    double y = 0.0;
    double offset = 0.0;

    bool operator==(const CurvePoint& other) const = default;
};

struct CurveValue {
    std::vector<CurvePoint> points;

    bool operator==(const CurveValue& other) const = default;
    size_t hash() const;
    std::string toString() const;
};

// The 40-digit lower-case SHA-1 of a stored map image, or no reference.
struct ImageRefValue {
    std::optional<std::string> digest;

    bool operator==(const ImageRefValue& other) const = default;
    size_t hash() const;
    std::string toString() const;
};

// Always opaque: made from any 32-bit colour it keeps red, green and blue and sets alpha 0xFF.
class ColorValue {
  public:
    ColorValue() = default;
    explicit ColorValue(uint32_t argb) : argb_(argb | 0xFF000000u) {}

    uint32_t argb() const { return argb_; }
    // "#" and the red, green and blue bytes as six upper-case hexadecimal digits.
    std::string hex() const;

    bool operator==(const ColorValue& other) const = default;
    size_t hash() const;
    std::string toString() const;

  private:
    uint32_t argb_ = 0xFF000000u;
};

// A convolution kernel's whole numbers, row by row.
struct KernelValue {
    std::vector<int> cells;

    bool operator==(const KernelValue& other) const = default;
    size_t hash() const;
    std::string toString() const;
};

struct BlurPinsValue {
    std::vector<BlurPin> pins;

    bool operator==(const BlurPinsValue& other) const = default;
    size_t hash() const;
    std::string toString() const;
};

using FilterValue = std::variant<NumberValue, ChoiceValue, FlagValue, PointValue, CurveValue, ImageRefValue, ColorValue,
                                 KernelValue, BlurPinsValue>;

// The class name of the value's kind, e.g. "NumberValue".
std::string_view filterValueKindName(const FilterValue& value);
size_t filterValueHash(const FilterValue& value);
std::string filterValueText(const FilterValue& value);

}  // namespace vd
