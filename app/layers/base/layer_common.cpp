/*
 * Implements copying, equality and hashing for the fields shared by all layer kinds. copyWith
 * edits a full copy, so a rejected number throws while the source layer stays unchanged. Equality
 * and hash cover the same fields; a field added to the struct has to be added to both, and to
 * copyWith if callers may change it.
 */
#include "layers/base/layer_common.h"

#include "framework/values/hash_combine.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace vd {
namespace {

// Returns the number with a negative zero made plain zero, or throws with the field's name in the
// message. It tests finiteness, not range, so an opacity of 1.5 passes.
double finite(double value, const char* what) {
    if (!std::isfinite(value)) throw std::invalid_argument(std::string("EditorLayer: ") + what + " must be finite");
    return value == 0.0 ? 0.0 : value;
}

// Calls the scalar check only for its exception; the matrix itself is returned as given.
glm::dmat4 finite(const glm::dmat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) finite(m[c][r], "transform");
    return m;
}

QRectF finite(const QRectF& r) {
    // One infinite or NaN component is enough to reject the whole rectangle.
    for (double v : {r.x(), r.y(), r.width(), r.height()}) finite(v, "bounds");
    return r;
}

// Compares exactly, since QRectF's own operator== is approximate and could call two rectangles
// equal although their hashes differ.
bool sameRect(const QRectF& a, const QRectF& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

}  // namespace

LayerCommon LayerCommon::copyWith(std::optional<std::string> newId, std::optional<std::string> newName,
                                  std::optional<bool> newIsVisible, std::optional<bool> newIsLocked,
                                  std::optional<double> newOpacity, std::optional<double> newFillOpacity,
                                  std::optional<BlendMode> newBlendMode,
                                  std::optional<ExtendedBlendMode> newExtendedBlend,
                                  std::optional<glm::dmat4> newTransform, std::optional<QRectF> newBounds,
                                  std::optional<std::vector<LayerEffect>> newEffects,
                                  std::optional<bool> newClipToBelow, std::optional<LayerAnimation> newAnimation,
                                  std::optional<std::string> newLinkId, std::optional<LayerMaterial> newMaterial,
                                  std::optional<LayerBlending> newBlending, bool clearExtendedBlend, bool clearLinkId,
                                  bool clearMaterial) const {
    // pivotNormalized and isPreview have no parameter, so they always come over from this copy.
    LayerCommon copy = *this;
    if (newId) copy.id = std::move(*newId);
    if (newName) copy.name = std::move(*newName);
    if (newIsVisible) copy.isVisible = *newIsVisible;
    if (newIsLocked) copy.isLocked = *newIsLocked;
    if (newOpacity) copy.opacity = finite(*newOpacity, "opacity");
    if (newFillOpacity) copy.fillOpacity = finite(*newFillOpacity, "fillOpacity");
    if (newBlendMode) copy.blendMode = *newBlendMode;
    if (newExtendedBlend) copy.extendedBlend = newExtendedBlend;
    // Runs after the assignment above, so the clear flag wins when both are given. linkId and
    // material below follow the same order.
    if (clearExtendedBlend) copy.extendedBlend.reset();
    if (newTransform) copy.transform = finite(*newTransform);
    if (newBounds) copy.bounds = finite(*newBounds);
    // Replaces the whole list; to change one effect, a caller passes the complete new vector.
    if (newEffects) copy.effects = std::move(*newEffects);
    if (newClipToBelow) copy.clipToBelow = *newClipToBelow;
    if (newAnimation) copy.animation = std::move(*newAnimation);
    if (newLinkId) copy.linkId = std::move(newLinkId);
    if (clearLinkId) copy.linkId.reset();
    if (newMaterial) copy.material = std::move(newMaterial);
    if (clearMaterial) copy.material.reset();
    if (newBlending) copy.blending = *newBlending;
    return copy;
}

// The pivot is compared by coordinate for the same reason that bounds go through sameRect: Qt's
// own point comparison is approximate.
bool LayerCommon::operator==(const LayerCommon& other) const {
    return id == other.id && name == other.name && isVisible == other.isVisible && isLocked == other.isLocked &&
           opacity == other.opacity && fillOpacity == other.fillOpacity && blendMode == other.blendMode &&
           extendedBlend == other.extendedBlend && transform == other.transform && sameRect(bounds, other.bounds) &&
           pivotNormalized.x() == other.pivotNormalized.x() && pivotNormalized.y() == other.pivotNormalized.y() &&
           effects == other.effects && clipToBelow == other.clipToBelow && isPreview == other.isPreview &&
           linkId == other.linkId && material == other.material && blending == other.blending &&
           animation == other.animation;
}

size_t LayerCommon::hash() const {
    size_t h = std::hash<std::string>{}(id);
    h = hashCombine(h, std::hash<std::string>{}(name));
    // Packs four flags into separate bits: a visible, clipped layer that is neither locked nor a
    // preview gives 1 | 4 = 5.
    h = hashCombine(h, (isVisible ? 1 : 0) | (isLocked ? 2 : 0) | (clipToBelow ? 4 : 0) | (isPreview ? 8 : 0));
    h = hashCombine(h, hashDouble(opacity));
    h = hashCombine(h, hashDouble(fillOpacity));
    h = hashCombine(h, static_cast<size_t>(blendMode));
    // 99 stands in for no extended blend, as 5 and 6 do further down for a missing link and
    // material.
    h = hashCombine(h, extendedBlend ? static_cast<size_t>(*extendedBlend) : 99);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) h = hashCombine(h, hashDouble(transform[c][r]));
    for (double v : {bounds.x(), bounds.y(), bounds.width(), bounds.height(), pivotNormalized.x(), pivotNormalized.y()})
        h = hashCombine(h, hashDouble(v));
    for (const LayerEffect& effect : effects) h = hashCombine(h, effect.hash());
    h = hashCombine(h, linkId ? std::hash<std::string>{}(*linkId) : 5);
    h = hashCombine(h, material ? material->hash() : 6);
    h = hashCombine(h, blending.hash());
    return hashCombine(h, animation.hash());
}

// The larger length of the transformed x and y unit vectors, from the first two columns, as glm
// stores matrices by column. Translation has no influence, and rotation alone gives 1. With
// columns starting (3, 4) and (0, 2) the lengths are 5 and 2, so the result is 5.
double planeStretch(const glm::dmat4& transform) {
    return std::max(std::hypot(transform[0][0], transform[0][1]), std::hypot(transform[1][0], transform[1][1]));
}

}  // namespace vd
