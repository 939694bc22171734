// The paint of anything filled: exactly one of a solid colour and a gradient.
#pragma once

#include "framework/values/json.h"
#include "core/fill/gradient_fill.h"
#include "core/fill/solid_fill.h"

#include <variant>

namespace vd {

class FillStyle {
  public:
    // Transparent solid colour.
    FillStyle() = default;
    FillStyle(SolidFill solid) : _value(std::move(solid)) {}
    FillStyle(GradientFill gradient) : _value(std::move(gradient)) {}

    bool isSolid() const { return std::holds_alternative<SolidFill>(_value); }
    bool isGradient() const { return std::holds_alternative<GradientFill>(_value); }
    // The held kind, or nullptr for the other one.
    const SolidFill* solid() const { return std::get_if<SolidFill>(&_value); }
    const GradientFill* gradient() const { return std::get_if<GradientFill>(&_value); }

    bool operator==(const FillStyle& other) const = default;
    size_t hash() const;

    // The held kind's map; "type" comes first.
    Json toJson() const;
    // "type" "solid" reads a solid colour, anything else (or none) a gradient. Throws
    // std::invalid_argument for a missing or wrongly typed member or an unknown gradient type;
    // there is no fallback fill.
    static FillStyle fromJson(const Json& json);

  private:
    std::variant<SolidFill, GradientFill> _value;
};

}  // namespace vd
