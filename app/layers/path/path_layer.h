// A free vector path, open or closed, with holes cut out of its fill, a fill rule, an optional
// fill and stroke, and on an open path end caps. Its bounds follow from the path unless given.
// Painting is added by the layer painter's work; this is the value.
#pragma once

#include "core/geometry/vector_path.h"
#include "layers/base/deformable_layer_kind.h"
#include "layers/base/layer_deformations.h"
#include "core/fill/fill_style.h"
#include "layers/stroke/arrow_cap.h"
#include "layers/stroke/dash_pattern.h"
#include "layers/text_wrap/text_wrap.h"

#include <QPainterPath>

#include <optional>
#include <vector>

namespace vd {

struct PathLayerFields {
    VectorPath path{};
    std::vector<VectorPath> holes{};
    bool nonZeroFill = false;  // with holes: false even-odd, true non-zero winding
    std::optional<FillStyle> fillStyle{};
    std::optional<FillStyle> strokeStyle{};
    double strokeWidth = 2.0;
    ArrowCap startCap = ArrowCap::none;
    ArrowCap endCap = ArrowCap::none;
    double startCapLength = 16;
    double startCapWidth = 16;
    double endCapLength = 16;
    double endCapWidth = 16;
    std::optional<DashPattern> dash{};

    // Throws std::invalid_argument for a non-finite number.
    PathLayerFields checked() const;
    bool operator==(const PathLayerFields& other) const = default;
    size_t hash() const;
};

class PathLayer : public DeformableLayerKind<PathLayer> {
  public:
    static constexpr std::string_view kind = "path";

    // The bounds of `common` are replaced by computeBounds unless `keepBounds`.
    PathLayer(LayerCommon common, PathLayerFields fields, LayerDeformations deformations = {}, bool keepBounds = false);

    // The path's tight bounds (a 1 × 1 square round the first anchor when they are a point)
    // grown by half the stroke, the larger cap reach (0 on a closed path) and 2; holes do not
    // count; no anchors give the zero rectangle.
    static QRectF computeBounds(const PathLayerFields& fields);

    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override;

    // The outer outline with the holes as further sub-paths (even-odd unless `nonZeroFill`);
    // without holes, non-zero. Free of painting state.
    QPainterPath buildPath() const;
    // A closed path of three or more anchors: only then is it filled, capped never.
    bool isFillable() const;

    const PathLayerFields& fields() const { return _fields; }
    const TextWrap* textWrap() const override { return _textWrap ? &*_textWrap : nullptr; }

    // New fields recompute the bounds; the puppet is carried over; a clear flag wins.
    std::shared_ptr<const PathLayer> copyWith(std::optional<PathLayerFields> fields = std::nullopt,
                                              std::optional<WarpSpec> warp = std::nullopt,
                                              std::optional<DistortQuad> distortQuad = std::nullopt,
                                              bool clearWarp = false, bool clearDistortQuad = false,
                                              std::optional<TextWrap> textWrap = std::nullopt,
                                              bool clearTextWrap = false) const;

  private:
    bool equalsOwn(const EditorLayer& other) const override;
    size_t hashOwn() const override;

    PathLayerFields _fields;
    std::optional<TextWrap> _textWrap;
};

}  // namespace vd
