// A layer that draws an icon given as SVG path data in its own view box, scaled uniformly to
// fit the layer's bounds and centred, filled and stroked.
#pragma once

#include "layers/base/deformable_layer_kind.h"
#include "layers/base/layer_deformations.h"
#include "core/fill/fill_style.h"
#include "layers/text_wrap/text_wrap.h"

#include <QPainterPath>
#include <QSizeF>

#include <optional>
#include <string>

namespace vd {

class VectorIconLayer : public DeformableLayerKind<VectorIconLayer> {
  public:
    static constexpr std::string_view kind = "vector_icon";

    using Deformations = LayerDeformations;

    VectorIconLayer(LayerCommon common, std::string svgPath, QSizeF viewBox, std::optional<FillStyle> fillStyle,
                    std::optional<FillStyle> strokeStyle = std::nullopt, double strokeWidth = 0,
                    std::optional<std::string> catalogId = std::nullopt, Deformations deformations = {});

    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override;
    // The paint bounds grown by half the stroke + 1: a fitted icon touching its bounds strokes
    // past them.
    QRectF rasterBounds() const override;

    // The parsed path data (even-odd) fitted into the bounds; a view box side of 0 or less
    // leaves it as parsed. Free of painting state.
    QPainterPath buildPath() const;

    const std::string& svgPath() const { return _svgPath; }
    QSizeF viewBox() const { return _viewBox; }
    const std::optional<FillStyle>& fillStyle() const { return _fillStyle; }
    const std::optional<FillStyle>& strokeStyle() const { return _strokeStyle; }
    double strokeWidth() const { return _strokeWidth; }
    const std::optional<std::string>& catalogId() const { return _catalogId; }

    const TextWrap* textWrap() const override { return _textWrap ? &*_textWrap : nullptr; }

    // The icon's own fields; the shared ones change through copyWithCommon. The puppet is
    // always carried over; a clear flag wins over a value given for the same field. Throws
    // std::invalid_argument for a non-finite number.
    std::shared_ptr<const VectorIconLayer> copyWith(
        std::optional<std::string> svgPath = std::nullopt, std::optional<QSizeF> viewBox = std::nullopt,
        std::optional<std::string> catalogId = std::nullopt, std::optional<FillStyle> fillStyle = std::nullopt,
        std::optional<FillStyle> strokeStyle = std::nullopt, std::optional<double> strokeWidth = std::nullopt,
        std::optional<WarpSpec> warp = std::nullopt, std::optional<DistortQuad> distortQuad = std::nullopt,
        bool clearFill = false, bool clearStroke = false, bool clearWarp = false, bool clearDistortQuad = false,
        std::optional<TextWrap> textWrap = std::nullopt, bool clearTextWrap = false) const;

  private:
    bool equalsOwn(const EditorLayer& other) const override;
    size_t hashOwn() const override;

    std::string _svgPath;
    QSizeF _viewBox;
    std::optional<FillStyle> _fillStyle;
    std::optional<FillStyle> _strokeStyle;
    double _strokeWidth;
    std::optional<std::string> _catalogId;
    std::optional<TextWrap> _textWrap;
};

}  // namespace vd
