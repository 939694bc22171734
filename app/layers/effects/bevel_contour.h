// The bevel's profile contour record: which curve reshapes the relief and over what range.
#pragma once

#include "framework/values/json.h"
#include "layers/effects/contour/effect_contour.h"

#include <cstddef>
#include <optional>

namespace vd {

class BevelContour {
  public:
    // A non-finite range becomes 0.5; any other is clamped to [0.01, 1].
    explicit BevelContour(bool enabled = true, std::optional<EffectContour> contour = std::nullopt,
                          bool antiAliased = false, double range = 0.5);

    bool enabled() const { return _enabled; }
    const EffectContour& contour() const { return _contour; }
    bool antiAliased() const { return _antiAliased; }
    double range() const { return _range; }

    BevelContour copyWith(std::optional<bool> enabled = std::nullopt,
                          std::optional<EffectContour> contour = std::nullopt,
                          std::optional<bool> antiAliased = std::nullopt,
                          std::optional<double> range = std::nullopt) const;

    bool operator==(const BevelContour& other) const = default;
    size_t hash() const;

    Json toJson() const;
    static BevelContour fromJson(const Json& json);

  private:
    bool _enabled;
    EffectContour _contour;
    bool _antiAliased;
    double _range;
};

}  // namespace vd
