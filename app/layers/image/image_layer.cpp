/*
 * Keeps a placed picture as a value: encoded bytes, a block of plain fields, and optional mask,
 * warp and text wrap. Fields pass through checked() both on construction and in copyWith, so a
 * layer does not hold a non-finite radius or crop, or a negative source size. Edits go through
 * copyWith, which alters a fresh copy and leaves the original as it was. The geometry queries work
 * from the visible source rectangle, and drawing is handed to the shared layer painter.
 */
#include "layers/image/image_layer.h"

#include "framework/values/hash_combine.h"
#include "layers/base/layer_render_context.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

double finite(double value, const char* what) {
    if (!std::isfinite(value)) throw std::invalid_argument(std::string("ImageLayer: ") + what + " must be finite");
    // -0.0 equals 0.0 but has other bits. Returning a literal 0.0 drops the sign, so radii that
    // compare equal also reach the hash as the same bits.
    return value == 0.0 ? 0.0 : value;
}

size_t hashRect(const QRectF& rect) {
    size_t h = hashDouble(rect.x());
    for (double v : {rect.y(), rect.width(), rect.height()}) h = hashCombine(h, hashDouble(v));
    return h;
}

}  // namespace

ImageLayerFields ImageLayerFields::checked() const {
    // Zero is allowed and leaves the visible rectangle empty when there is no crop; drawnScale
    // answers 1 for that.
    if (sourceWidth < 0 || sourceHeight < 0) throw std::invalid_argument("ImageLayer: negative source size");
    // Works on a copy, so a throw part way through leaves the caller's fields untouched.
    ImageLayerFields c = *this;
    c.cornerTopLeft = finite(cornerTopLeft, "cornerTopLeft");
    c.cornerTopRight = finite(cornerTopRight, "cornerTopRight");
    c.cornerBottomLeft = finite(cornerBottomLeft, "cornerBottomLeft");
    c.cornerBottomRight = finite(cornerBottomRight, "cornerBottomRight");
    // The crop's numbers are only tested here: the returned values are dropped and the rectangle
    // stays as given.
    if (cropRect)
        for (double v : {cropRect->x(), cropRect->y(), cropRect->width(), cropRect->height()}) finite(v, "cropRect");
    return c;
}

size_t ImageLayerFields::hash() const {
    size_t h = hashCombine(std::hash<int>{}(sourceWidth), std::hash<int>{}(sourceHeight));
    h = hashCombine(h, std::hash<std::string>{}(fileName));
    // The order matters as well as the values: the same radius on another corner is a different
    // picture, so keep corners and styles in a fixed sequence.
    for (double v : {cornerTopLeft, cornerTopRight, cornerBottomLeft, cornerBottomRight})
        h = hashCombine(h, hashDouble(v));
    for (CornerStyle s : {cornerStyleTopLeft, cornerStyleTopRight, cornerStyleBottomLeft, cornerStyleBottomRight})
        h = hashCombine(h, static_cast<size_t>(s));
    h = hashCombine(h, isCornerRadiusLinked ? 1 : 0);
    h = hashCombine(h, adjustments.hash());
    // Each absent option feeds in its own small constant, so the hash still takes a step for it.
    h = hashCombine(h, cropRect ? hashRect(*cropRect) : 1);
    h = hashCombine(h, faceLiquify ? faceLiquify->hash() : 2);
    h = hashCombine(h, liquifyMesh ? liquifyMesh->hash() : 3);
    return hashCombine(h, elementRef ? elementRef->hash() : 4);
}

// The fields are checked in the initializer list, so invalid ones throw before any layer exists.
ImageLayer::ImageLayer(LayerCommon common, QByteArray sourceBytes, ImageLayerFields fields,
                       LayerDeformations deformations, std::optional<PerspectiveWarpSpec> perspectiveWarp,
                       std::optional<LayerMask> mask, std::optional<TextWrap> textWrap)
    : DeformableLayerKind(std::move(common), std::move(deformations)),
      _sourceBytes(std::move(sourceBytes)),
      _fields(fields.checked()),
      _perspectiveWarp(std::move(perspectiveWarp)),
      _mask(std::move(mask)),
      _textWrap(std::move(textWrap)) {}

void ImageLayer::render(Canvas& canvas, const LayerRenderContext& context) const {
    // The decoded picture lives in the image cache, whose owner installs the painter.
    paintLayerBody(*this, canvas, context);
}

// A crop is returned as stored, without being cut to the source size.
QRectF ImageLayer::visibleSrcRect() const {
    return _fields.cropRect ? *_fields.cropRect : QRectF(0, 0, _fields.sourceWidth, _fields.sourceHeight);
}

double ImageLayer::drawnScale(double stretch) const {
    const QRectF source = visibleSrcRect();
    const QRectF box = bounds();
    // Written as a negated comparison so that NaN is caught along with zero and negative sizes,
    // before the divisions below.
    if (!(source.width() > 0) || !(source.height() > 0)) return 1;
    // The larger of the two axis ratios wins, so neither axis gets too few pixels. A 400 x 400
    // source in a 200 x 100 box at stretch 2 gives max(0.5, 0.25) * 2 = 1.
    const double scale = std::max(box.width() / source.width(), box.height() / source.height()) * stretch;
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

double ImageLayer::ownStretch() const {
    return planeStretch(common().transform);
}

// True only for a mesh that is present, enabled and not zero; an idle mesh does not ask for the
// liquify path. The presence test must stay first, as the others dereference it.
bool ImageLayer::needsLiquifyMeshPath() const {
    return _fields.liquifyMesh && _fields.liquifyMesh->isEnabled() && !_fields.liquifyMesh->isZero();
}

// Looks at the styles alone: a corner with another style counts even when its radius is 0.
bool ImageLayer::hasNonRoundCornerStyle() const {
    for (CornerStyle s : {_fields.cornerStyleTopLeft, _fields.cornerStyleTopRight, _fields.cornerStyleBottomLeft,
                          _fields.cornerStyleBottomRight})
        if (s != CornerStyle::round) return true;
    return false;
}

std::shared_ptr<const ImageLayer> ImageLayer::copyWith(
    std::optional<QByteArray> sourceBytes, std::optional<ImageLayerFields> fields, std::optional<LayerMask> mask,
    std::optional<WarpSpec> warp, std::optional<DistortQuad> distortQuad,
    std::optional<PerspectiveWarpSpec> perspectiveWarp, std::optional<TextWrap> textWrap, bool clearCropRect,
    bool clearMask, bool clearLiquifyMesh, bool clearWarp, bool clearDistortQuad, bool clearPerspectiveWarp,
    bool clearTextWrap) const {
    // The copy constructor does not run the field checks, so new fields have to go through
    // checked() below. The copy stays mutable here and is handed out as const.
    auto copy = std::make_shared<ImageLayer>(*this);
    if (sourceBytes) copy->_sourceBytes = std::move(*sourceBytes);
    if (fields) {
        ImageLayerFields next = fields->checked();
        // These three are taken from this layer even when the given fields hold other values, so a
        // caller cannot change them this way.
        next.fileName = _fields.fileName;
        next.faceLiquify = _fields.faceLiquify;
        next.elementRef = _fields.elementRef;
        copy->_fields = std::move(next);
    }
    // The clears must follow the assignment of the fields. Run earlier, a crop or mesh inside the
    // given fields would bring back what the flag was meant to remove.
    if (clearCropRect) copy->_fields.cropRect.reset();
    if (clearLiquifyMesh) copy->_fields.liquifyMesh.reset();
    // Set first, then reset, which is what lets the clear flag win when both are passed; the warp
    // and text wrap below follow the same order.
    if (mask) copy->_mask = std::move(mask);
    if (clearMask) copy->_mask.reset();
    copy->changeDeformations(std::move(warp), std::move(distortQuad), clearWarp, clearDistortQuad);
    if (perspectiveWarp) copy->_perspectiveWarp = std::move(perspectiveWarp);
    if (clearPerspectiveWarp) copy->_perspectiveWarp.reset();
    if (textWrap) copy->_textWrap = std::move(textWrap);
    if (clearTextWrap) copy->_textWrap.reset();
    return copy;
}

// The cast is unchecked, so other must already be an ImageLayer. Any new member belongs both here
// and in hashOwn, or layers that differ in it would count as equal.
bool ImageLayer::equalsOwn(const EditorLayer& other) const {
    const auto& image = static_cast<const ImageLayer&>(other);
    return _sourceBytes == image._sourceBytes && _fields == image._fields && deformations() == image.deformations() &&
           _perspectiveWarp == image._perspectiveWarp && _mask == image._mask && _textWrap == image._textWrap;
}

size_t ImageLayer::hashOwn() const {
    // The bytes count by their length and ends: hashing megabytes on every comparison would cost more than it saves.
    size_t h = std::hash<qsizetype>{}(_sourceBytes.size());
    // For sources of 64 bytes or fewer, left and right both return the whole array, so short input
    // needs no special case.
    h = hashCombine(h, qHash(_sourceBytes.left(64)));
    h = hashCombine(h, qHash(_sourceBytes.right(64)));
    h = hashCombine(h, _fields.hash());
    h = hashCombine(h, deformations().hash());
    h = hashCombine(h, _perspectiveWarp ? _perspectiveWarp->hash() : 1);
    h = hashCombine(h, _mask ? _mask->hash() : 2);
    return hashCombine(h, _textWrap ? _textWrap->hash() : 3);
}

}  // namespace vd
