// A layer that draws a rectangle (per-corner radii and styles, skew), an ellipse or a star
// filling its bounds, with an optional fill and stroke.
#pragma once

#include "layers/base/deformable_layer_kind.h"
#include "layers/base/layer_deformations.h"
#include "core/fill/fill_style.h"
#include "layers/shape/corner_style.h"
#include "layers/shape/shape_type.h"
#include "layers/text_wrap/text_wrap.h"

#include <QPainterPath>

#include <optional>

namespace vd {

// The shape's own fields, as one plain value.
struct ShapeLayerFields {
    ShapeType shapeType = ShapeType::rectangle;
    std::optional<FillStyle> fillStyle{};
    std::optional<FillStyle> strokeStyle{};
    double strokeWidth = 2.0;
    double cornerTopLeft = 0;
    double cornerTopRight = 0;
    double cornerBottomLeft = 0;
    double cornerBottomRight = 0;
    bool isCornerRadiusLinked = true;
    CornerStyle cornerStyleTopLeft = CornerStyle::round;
    CornerStyle cornerStyleTopRight = CornerStyle::round;
    CornerStyle cornerStyleBottomLeft = CornerStyle::round;
    CornerStyle cornerStyleBottomRight = CornerStyle::round;
    double skewX = 0;                  // degrees, -45..45
    double skewY = 0;                  // degrees, -45..45
    int starPoints = 5;                // 3..20
    double starInnerRatio = 0.5;       // 0..1
    double starOuterRounding = 0;      // 0..1
    double starInnerRounding = 0;      // 0..1
    bool isStarRoundingLinked = true;  // the notches then use starOuterRounding

    // The clamps of the table applied; throws std::invalid_argument for a non-finite number.
    ShapeLayerFields clamped() const;
    bool operator==(const ShapeLayerFields& other) const = default;
    size_t hash() const;
};

class ShapeLayer : public DeformableLayerKind<ShapeLayer> {
  public:
    static constexpr std::string_view kind = "shape";

    // The fields are clamped.
    ShapeLayer(LayerCommon common, ShapeLayerFields fields, LayerDeformations deformations = {});

    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override;
    // The paint bounds grown by a skewed rectangle's overhang and by half the stroke + 1.
    QRectF rasterBounds() const override;

    // The outline in local coordinates, empty for empty bounds. Free of painting state: masks,
    // frames and text wrap read it too.
    QPainterPath buildPath() const;

    const ShapeLayerFields& fields() const { return _fields; }
    const TextWrap* textWrap() const override { return _textWrap ? &*_textWrap : nullptr; }

    // Every own field is settable (through `fields`, clamped again); the puppet is carried
    // over; a clear flag wins over a value given for the same field.
    std::shared_ptr<const ShapeLayer> copyWith(std::optional<ShapeLayerFields> fields = std::nullopt,
                                               std::optional<WarpSpec> warp = std::nullopt,
                                               std::optional<DistortQuad> distortQuad = std::nullopt,
                                               bool clearWarp = false, bool clearDistortQuad = false,
                                               std::optional<TextWrap> textWrap = std::nullopt,
                                               bool clearTextWrap = false) const;

  private:
    bool equalsOwn(const EditorLayer& other) const override;
    size_t hashOwn() const override;

    ShapeLayerFields _fields;
    std::optional<TextWrap> _textWrap;
};

}  // namespace vd
