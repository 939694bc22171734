// A lens over what lies below: enlarged by its zoom, optionally refracted through glass, framed
// by a ring. The magnifier painter draws it over its backdrop; on its own it paints its ring.
#pragma once

#include "layers/base/editor_layer.h"
#include "layers/shape/shape_type.h"

#include <cstdint>

namespace vd {

struct MagnifierFields {
    double zoom = 2;  // 1.1..16
    ShapeType shapeType = ShapeType::ellipse;
    double cornerRadius = 0;             // >= 0, for a rectangle lens
    double refraction = 0;               // 0..3; glass is on above 0.001
    double surfaceReach = 0.45;          // 0..1
    double dispersion = 0;               // 0..1
    double borderWidth = 3;              // 0..40
    uint32_t borderColor = 0xE6111111u;  // ARGB

    // Throws std::invalid_argument for a non-finite number.
    MagnifierFields clamped() const;
    bool hasGlass() const { return refraction > 0.001; }
    bool operator==(const MagnifierFields& other) const = default;
    size_t hash() const;
};

class MagnifierLayer : public EditorLayerKind<MagnifierLayer> {
  public:
    static constexpr std::string_view kind = "magnifier";

    MagnifierLayer(LayerCommon common, MagnifierFields fields);

    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override;

    const MagnifierFields& fields() const { return _fields; }
    bool hasGlass() const { return _fields.hasGlass(); }

    std::shared_ptr<const MagnifierLayer> copyWith(std::optional<MagnifierFields> fields = std::nullopt) const;

  private:
    bool equalsOwn(const EditorLayer& other) const override;
    size_t hashOwn() const override;

    MagnifierFields _fields;
};

}  // namespace vd
