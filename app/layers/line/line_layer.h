// A straight line, or a quadratic curve through a control point, with end caps, an optional
// dash and an optional taper. Its bounds follow from its geometry.
#pragma once

#include "layers/base/deformable_layer_kind.h"
#include "layers/base/layer_deformations.h"
#include "core/fill/fill_style.h"
#include "layers/stroke/arrow_cap.h"
#include "layers/stroke/dash_pattern.h"

#include <QPainterPath>
#include <QPointF>

#include <optional>

namespace vd {

struct LineLayerFields {
    QPointF start{};
    QPointF end{};
    std::optional<QPointF> controlPoint{};  // none: a straight line
    FillStyle strokeStyle{SolidFill{0xFFEB5757u}};
    double strokeWidth = 4.0;
    ArrowCap startCap = ArrowCap::none;
    ArrowCap endCap = ArrowCap::none;
    double startCapLength = 16;
    double startCapWidth = 16;
    double endCapLength = 16;
    double endCapWidth = 16;
    std::optional<DashPattern> dash{};
    double taper = 0;  // above 0 asks for the tapered arrow

    // Throws std::invalid_argument for a non-finite number.
    LineLayerFields checked() const;
    // Exact comparison of the points (QPointF's own == is fuzzy).
    bool operator==(const LineLayerFields& other) const;
    size_t hash() const;
};

// How far a cap reaches beyond its end point.
double arrowCapReach(ArrowCap cap, double length, double width);

class LineLayer : public DeformableLayerKind<LineLayer> {
  public:
    static constexpr std::string_view kind = "line";

    // The bounds of `common` are replaced by those of the geometry unless `keepBounds`.
    LineLayer(LayerCommon common, LineLayerFields fields, LayerDeformations deformations = {}, bool keepBounds = false);

    // The box of the end points (and control point) grown by half the width, the larger cap
    // reach and 2.
    static QRectF computeBounds(const LineLayerFields& fields);

    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override;

    // The centre line: straight, or quadratic through the control point.
    QPainterPath buildPath() const;
    // The centre line that is stroked: shortened at each triangle cap so that the round stroke
    // end stays inside the triangle's point.
    QPainterPath buildStrokePath() const;
    // A taper above 0 with a triangle end cap only and no dash.
    bool rendersAsTaperedArrow() const;
    // The tapered outline, built with the value; none when not tapered or too short for its head.
    const std::optional<QPainterPath>& taperedPath() const { return _taperedPath; }

    const LineLayerFields& fields() const { return _fields; }

    // New geometry recomputes the bounds; the puppet is carried over; a clear flag wins.
    std::shared_ptr<const LineLayer> copyWith(std::optional<LineLayerFields> fields = std::nullopt,
                                              std::optional<WarpSpec> warp = std::nullopt,
                                              std::optional<DistortQuad> distortQuad = std::nullopt,
                                              bool clearWarp = false, bool clearDistortQuad = false) const;

  private:
    bool equalsOwn(const EditorLayer& other) const override;
    size_t hashOwn() const override;

    std::optional<QPainterPath> makeTaperedPath() const;

    LineLayerFields _fields;
    std::optional<QPainterPath> _taperedPath;
};

}  // namespace vd
