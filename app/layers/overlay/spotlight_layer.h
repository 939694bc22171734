// A layer that darkens the whole document except a hole cut from its own bounds, rectangular or
// elliptic (a star cuts the ellipse too), with a feathered edge.
#pragma once

#include "layers/base/editor_layer.h"
#include "layers/shape/shape_type.h"

#include <cstdint>

namespace vd {

struct SpotlightFields {
    ShapeType shapeType = ShapeType::ellipse;  // star cuts the ellipse too
    double darkness = 0.6;                     // 0..1, the overlay's opacity
    double feather = 24;                       // 0..400, blur of the hole's edge
    uint32_t overlayColor = 0xFF000000u;       // ARGB; its alpha is replaced by darkness

    // Throws std::invalid_argument for a non-finite number.
    SpotlightFields clamped() const;
    bool operator==(const SpotlightFields& other) const = default;
    size_t hash() const;
};

class SpotlightLayer : public EditorLayerKind<SpotlightLayer> {
  public:
    static constexpr std::string_view kind = "spotlight";

    SpotlightLayer(LayerCommon common, SpotlightFields fields);

    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override;

    const SpotlightFields& fields() const { return _fields; }

    // The document's rectangle in this layer's coordinates: the box around its four corners
    // mapped through the inverse transform (the rectangle itself when that cannot be inverted).
    QRectF documentRectInLocal(double documentWidth, double documentHeight) const;
    // Where the layer paints: the whole document (in local coordinates) grown by 2 + feather, far
    // beyond its bounds, which the compositor's offscreen layer must hold.
    QRectF paintRectIn(double documentWidth, double documentHeight) const;

    std::shared_ptr<const SpotlightLayer> copyWith(std::optional<SpotlightFields> fields = std::nullopt) const;

  private:
    bool equalsOwn(const EditorLayer& other) const override;
    size_t hashOwn() const override;

    SpotlightFields _fields;
};

}  // namespace vd
