// A placed picture: its encoded bytes and pixel size, the part shown, rounded or cut corners,
// develop adjustments, a mask, and the deformations that apply to it. The decoded raster lives
// in the image layer cache under the layer's id; this is the value.
#pragma once

#include "layers/adjustments/image_adjustments.h"
#include "layers/base/deformable_layer_kind.h"
#include "layers/base/element_ref.h"
#include "layers/base/layer_deformations.h"
#include "layers/base/layer_seams.h"
#include "layers/liquify/face_liquify.h"
#include "layers/liquify/liquify_mesh.h"
#include "layers/mask/layer_mask.h"
#include "layers/perspective_warp/perspective_warp_spec.h"
#include "layers/shape/corner_style.h"
#include "layers/text_wrap/text_wrap.h"

#include <QByteArray>
#include <QRectF>

#include <optional>
#include <string>

namespace vd {

// The picture's own fields, as one plain value.
struct ImageLayerFields {
    int sourceWidth = 0;
    int sourceHeight = 0;
    std::string fileName{};
    double cornerTopLeft = 0;
    double cornerTopRight = 0;
    double cornerBottomLeft = 0;
    double cornerBottomRight = 0;
    bool isCornerRadiusLinked = true;
    CornerStyle cornerStyleTopLeft = CornerStyle::round;
    CornerStyle cornerStyleTopRight = CornerStyle::round;
    CornerStyle cornerStyleBottomLeft = CornerStyle::round;
    CornerStyle cornerStyleBottomRight = CornerStyle::round;
    ImageAdjustments adjustments{};
    std::optional<QRectF> cropRect{};  // in source pixels; none shows the whole picture
    std::optional<ImageLayerFaceLiquify> faceLiquify{};
    std::optional<LiquifyMesh> liquifyMesh{};
    std::optional<ElementRef> elementRef{};

    // Throws std::invalid_argument for a non-finite radius or crop, or a negative source size.
    ImageLayerFields checked() const;
    bool operator==(const ImageLayerFields& other) const = default;
    size_t hash() const;
};

class ImageLayer : public DeformableLayerKind<ImageLayer> {
  public:
    static constexpr std::string_view kind = "image";

    // The bytes are shared with every copy and the image cache, never copied.
    ImageLayer(LayerCommon common, QByteArray sourceBytes, ImageLayerFields fields, LayerDeformations deformations = {},
               std::optional<PerspectiveWarpSpec> perspectiveWarp = std::nullopt,
               std::optional<LayerMask> mask = std::nullopt, std::optional<TextWrap> textWrap = std::nullopt);

    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override;

    const QByteArray& sourceBytes() const { return _sourceBytes; }
    const ImageLayerFields& fields() const { return _fields; }
    const PerspectiveWarpSpec* perspectiveWarp() const override {
        return _perspectiveWarp ? &*_perspectiveWarp : nullptr;
    }
    const TextWrap* textWrap() const override { return _textWrap ? &*_textWrap : nullptr; }
    const LayerMask* mask() const override { return _mask ? &*_mask : nullptr; }
    std::optional<QRectF> maskAnchor() const override { return visibleSrcRect(); }

    // The crop, or the whole picture.
    QRectF visibleSrcRect() const;
    // Pixels per source pixel of the picture drawn at `stretch` device pixels per layer unit: the
    // box over the visible source, times stretch; 1 (whole) when either is empty or not finite.
    double drawnScale(double stretch) const;
    // The largest stretch of the layer's own transform in the plane.
    double ownStretch() const;
    bool needsLiquifyMeshPath() const;
    bool hasNonRoundCornerStyle() const;

    // A clear flag wins over a value given for the same field. The file name, face liquify,
    // element reference and puppet are carried over: a layer with others is made anew.
    std::shared_ptr<const ImageLayer> copyWith(
        std::optional<QByteArray> sourceBytes = std::nullopt, std::optional<ImageLayerFields> fields = std::nullopt,
        std::optional<LayerMask> mask = std::nullopt, std::optional<WarpSpec> warp = std::nullopt,
        std::optional<DistortQuad> distortQuad = std::nullopt,
        std::optional<PerspectiveWarpSpec> perspectiveWarp = std::nullopt,
        std::optional<TextWrap> textWrap = std::nullopt, bool clearCropRect = false, bool clearMask = false,
        bool clearLiquifyMesh = false, bool clearWarp = false, bool clearDistortQuad = false,
        bool clearPerspectiveWarp = false, bool clearTextWrap = false) const;

  private:
    bool equalsOwn(const EditorLayer& other) const override;
    size_t hashOwn() const override;

    QByteArray _sourceBytes;
    ImageLayerFields _fields;
    std::optional<PerspectiveWarpSpec> _perspectiveWarp;
    std::optional<LayerMask> _mask;
    std::optional<TextWrap> _textWrap;
};

}  // namespace vd
