// Sides extruded from the layer's silhouette in one direction, darkening towards the far end.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "framework/values/json.h"
#include "layers/effects/effect_enums.h"
#include "core/fill/fill_style.h"

#include <QPointF>

#include <optional>
#include <string>
#include <string_view>

namespace vd {

// A class rather than a record: depth stays in [0, 400] and shade in [0, 1] through every
// construction, copy and scaling.
class ExtrudeEffect {
  public:
    static constexpr std::string_view type = "extrude";
    static constexpr EffectCategory category = EffectCategory::outer;

    explicit ExtrudeEffect(std::string id, bool isEnabled = true, double opacity = 1.0,
                           BlendMode blendMode = BlendMode::srcOver, FillStyle fillStyle = SolidFill{0xFF14285Au},
                           double depth = 24.0, double directionDeg = 90.0, double shade = 0.35);

    const std::string& id() const { return _id; }
    bool isEnabled() const { return _isEnabled; }
    double opacity() const { return _opacity; }
    BlendMode blendMode() const { return _blendMode; }
    const FillStyle& fillStyle() const { return _fillStyle; }
    double depth() const { return _depth; }
    double directionDeg() const { return _directionDeg; }
    double shade() const { return _shade; }
    // (cos, sin) of the direction: 0 degrees points right, 90 down.
    QPointF unitDirection() const;

    ExtrudeEffect copyWith(std::optional<bool> isEnabled = std::nullopt, std::optional<double> opacity = std::nullopt,
                           std::optional<BlendMode> blendMode = std::nullopt,
                           std::optional<FillStyle> fillStyle = std::nullopt,
                           std::optional<double> depth = std::nullopt,
                           std::optional<double> directionDeg = std::nullopt,
                           std::optional<double> shade = std::nullopt) const;
    ExtrudeEffect scaledBy(double scale) const;

    bool operator==(const ExtrudeEffect& other) const = default;
    size_t hash() const;
    Json toJson() const;
    static ExtrudeEffect fromJson(const Json& json);

  private:
    std::string _id{};
    bool _isEnabled;
    double _opacity;
    BlendMode _blendMode;
    FillStyle _fillStyle;
    double _depth;
    double _directionDeg;
    double _shade;
};

}  // namespace vd
