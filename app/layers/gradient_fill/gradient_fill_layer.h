// A layer that fills its bounds with a gradient ramp laid out from an origin, at an angle and a
// scale. The engine's painter draws it (engine/gradient_fill); the fallback beside it draws the
// ramp through the canvas's gradients.
#pragma once

#include "layers/base/editor_layer.h"
#include "layers/gradient_ramp/gradient_ramp.h"
#include "layers/gradient_ramp/gradient_shape.h"
#include "layers/mask/layer_mask.h"

#include <QPointF>

#include <optional>
#include <utility>

namespace vd {

struct GradientFillFields {
    GradientRamp ramp = GradientRamp::defaultRamp();
    GradientShape shape = GradientShape::linear;
    QPointF origin{0.5, 0.5};  // fractions of the bounds from the top-left corner
    double angleDeg = 0;       // 0 along +x, positive turns clockwise on screen
    double scale = 1;          // ramp length as a multiple of the bounds' longer side
    double aspect = 1;
    bool reverse = false;
    bool dither = true;

    // Throws std::invalid_argument for a non-finite number; clamps nothing (the reader clamps aspect).
    GradientFillFields checked() const;
    bool operator==(const GradientFillFields& other) const;
    size_t hash() const;
};

// The larger absolute side of `rect`, or 1 when that is not above 0.
double gradientReferenceLength(const QRectF& rect);
// (end, start) of the ramp in the rectangle's coordinates.
std::pair<QPointF, QPointF> gradientPointsFor(const QRectF& rect, QPointF origin, double angleDeg, double scale);

class GradientFillLayer : public EditorLayerKind<GradientFillLayer> {
  public:
    static constexpr std::string_view kind = "gradientFill";

    GradientFillLayer(LayerCommon common, GradientFillFields fields, std::optional<LayerMask> mask = std::nullopt);

    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override;

    const GradientFillFields& fields() const { return _fields; }
    const LayerMask* mask() const override { return _mask ? &*_mask : nullptr; }
    // (end, start) for the layer's bounds.
    std::pair<QPointF, QPointF> points() const;

    std::shared_ptr<const GradientFillLayer> copyWith(std::optional<GradientFillFields> fields = std::nullopt,
                                                      std::optional<LayerMask> mask = std::nullopt,
                                                      bool clearMask = false) const;

  private:
    bool equalsOwn(const EditorLayer& other) const override;
    size_t hashOwn() const override;

    GradientFillFields _fields;
    std::optional<LayerMask> _mask;
};

}  // namespace vd
