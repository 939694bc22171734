/*
 * Keeps a smart object's content and settings and works out its placement, paint bounds, copies,
 * equality and hash, leaving the drawing itself to paintLayerBody. How far smart filters reach
 * comes from a function registered at run time and shared by all smart object layers; until one is
 * set, paint bounds ignore the filters. Comparing and hashing descend from the layer to its
 * fields, then to the source and its nested layers. A change of bounds goes through withCommon,
 * which also remaps the data tied to them.
 */
#include "layers/smart_object/smart_object_layer.h"

#include "framework/values/hash_combine.h"
#include "layers/base/layer_render_context.h"

#include <array>
#include <atomic>

namespace vd {
namespace {

constexpr std::array<std::string_view, 3> kFits{"cover", "contain", "stretch"};

// Order counts. Layers shared by both lists match by pointer, which skips the deep comparison.
bool sameLayers(const std::vector<LayerPtr>& a, const std::vector<LayerPtr>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && !a[i]->equals(*b[i])) return false;
    return true;
}

}  // namespace

std::string_view smartObjectFitName(SmartObjectFit fit) {
    return kFits[static_cast<size_t>(fit)];
}

std::optional<SmartObjectFit> smartObjectFitFromName(std::string_view name) {
    for (size_t i = 0; i < kFits.size(); ++i)
        if (kFits[i] == name) return static_cast<SmartObjectFit>(i);
    return std::nullopt;
}

bool SmartObjectSource::operator==(const SmartObjectSource& o) const {
    // Width and height are compared separately because QSizeF's own equality is approximate, while
    // the hash takes exact values.
    return size.width() == o.size.width() && size.height() == o.size.height() && sameLayers(content, o.content) &&
           contentVersion == o.contentVersion && originFileName == o.originFileName && placedId == o.placedId;
}

size_t SmartObjectSource::hash() const {
    size_t h = hashCombine(hashDouble(size.width()), hashDouble(size.height()));
    for (const LayerPtr& layer : content) h = hashCombine(h, layer->hash());
    h = hashCombine(h, std::hash<int64_t>{}(contentVersion));
    h = hashCombine(h, originFileName ? std::hash<std::string>{}(*originFileName) : 3);
    return hashCombine(h, placedId ? std::hash<std::string>{}(*placedId) : 5);
}

// The first rectangle returned is the part of the content to show, the second is where it lands.
SmartObjectPlacement smartObjectPlacement(const QRectF& dst, SmartObjectFit fit, const QSizeF& contentSize) {
    const double W = contentSize.width(), H = contentSize.height(), w = dst.width(), h = dst.height();
    // The negated tests also catch NaN; the content part is then empty and the target stays as
    // given.
    if (!(W > 0) || !(H > 0) || !(w > 0) || !(h > 0)) return {QRectF(), dst};
    switch (fit) {
        case SmartObjectFit::cover: {
            // Crops the content around its centre to the target's proportions. Content of 400 by
            // 200 in a 100 by 100 target has ratio 2 against 1, so the crop is 200 by 200 starting
            // at x = 100.
            const double a = w / h;
            const double cropW = W / H > a ? a * H : W;
            const double cropH = W / H > a ? H : W / a;
            return {QRectF((W - cropW) / 2, (H - cropH) / 2, cropW, cropH), dst};
        }
        case SmartObjectFit::contain: {
            // The smaller scale lets the whole content fit, centred. Content of 400 by 200 in 100
            // by 100 gets scale 0.25 and becomes 100 by 50, placed 25 below the top.
            const double s = std::min(w / W, h / H);
            return {QRectF(0, 0, W, H),
                    QRectF(dst.left() + (w - W * s) / 2, dst.top() + (h - H * s) / 2, W * s, H * s)};
        }
        case SmartObjectFit::stretch:
            return {QRectF(0, 0, W, H), dst};
    }
    return {QRectF(), dst};
}

bool SmartObjectFields::operator==(const SmartObjectFields& o) const {
    return source == o.source && sourceId == o.sourceId && fit == o.fit && linkedPageId == o.linkedPageId &&
           mask == o.mask && distortQuad == o.distortQuad && perspectiveWarp == o.perspectiveWarp && warp == o.warp &&
           puppet == o.puppet && displacement == o.displacement &&
           sameShared<SurfaceMesh>(surfaceMesh, o.surfaceMesh) && smartFilters == o.smartFilters &&
           textWrap == o.textWrap;
}

size_t SmartObjectFields::hash() const {
    size_t h = hashCombine(source.hash(), std::hash<std::string>{}(sourceId));
    h = hashCombine(h, static_cast<size_t>(fit));
    // Each optional part that is absent adds its own fixed number, here and below.
    h = hashCombine(h, linkedPageId ? std::hash<std::string>{}(*linkedPageId) : 7);
    h = hashCombine(h, mask ? mask->hash() : 11);
    h = hashCombine(h, distortQuad ? distortQuad->hash() : 13);
    h = hashCombine(h, perspectiveWarp ? perspectiveWarp->hash() : 17);
    h = hashCombine(h, warp ? warp->hash() : 19);
    h = hashCombine(h, puppet ? puppet->hash() : 23);
    h = hashCombine(h, displacement ? displacement->hash() : 29);
    h = hashCombine(h, surfaceMesh ? surfaceMesh->hash() : 31);
    for (const SmartFilterEntry& entry : smartFilters) h = hashCombine(h, entry.hash());
    return hashCombine(h, textWrap ? textWrap->hash() : 37);
}

SmartObjectLayer::SmartObjectLayer(LayerCommon common, SmartObjectFields fields)
    : EditorLayerKind(std::move(common)), _fields(std::move(fields)) {}

namespace {

// A function-local static is built on first use, so registering from another static initializer
// works in whatever order they run.
std::atomic<SmartObjectFilterReach>& filterReach() {
    static std::atomic<SmartObjectFilterReach> reach{nullptr};
    return reach;
}

}  // namespace

// Replaces the function set before; null switches the filter reach off again.
void setSmartObjectFilterReach(SmartObjectFilterReach reach) { filterReach().store(reach); }

QRectF SmartObjectLayer::paintBounds() const {
    const QRectF base = EditorLayer::paintBounds();
    // Loaded once into a local, so the null test and the call use the same function even if
    // another thread replaces it in between.
    const SmartObjectFilterReach reach = filterReach().load();
    if (!reach || _fields.smartFilters.empty()) return base;
    const std::optional<QRectF> filtered = reach(*this);
    // Uniting means a filter can only widen the bounds, never shrink them.
    return filtered ? base.united(*filtered) : base;
}

void SmartObjectLayer::render(Canvas& canvas, const LayerRenderContext& context) const {
    // The baked content lives in the smart object caches, whose owner installs the painter.
    paintLayerBody(*this, canvas, context);
}

LayerPtr SmartObjectLayer::withCommon(LayerCommon common) const {
    auto copy = std::make_shared<SmartObjectLayer>(*this);
    const QRectF from = bounds();
    // Refers into `common`, so it must be used before `common` is moved away below.
    const QRectF& to = common.bounds;
    if (from != to) {
        // The mesh and the displacement map are placed relative to the bounds, so they are mapped
        // from the old ones to the new. The results go into the copy, and this layer keeps its
        // own.
        if (copy->_fields.surfaceMesh) copy->_fields.surfaceMesh = copy->_fields.surfaceMesh->mapped(from, to);
        if (copy->_fields.displacement) copy->_fields.displacement = copy->_fields.displacement->mapped(from, to);
    }
    copy->setCommon(std::move(common));
    return copy;
}

std::shared_ptr<const SmartObjectLayer> SmartObjectLayer::copyWith(std::optional<SmartObjectFields> fields) const {
    auto copy = std::make_shared<SmartObjectLayer>(*this);
    if (fields) {
        SmartObjectFields next = std::move(*fields);
        // Source id, fit and puppet stay as they are in this layer, whatever the caller passes in
        // `fields`.
        next.sourceId = _fields.sourceId;
        next.fit = _fields.fit;
        next.puppet = _fields.puppet;
        // An absent page link means keep the current one, so it cannot be cleared here. The
        // remaining optional fields are taken as given, and an empty one removes its value.
        if (!next.linkedPageId) next.linkedPageId = _fields.linkedPageId;
        copy->_fields = std::move(next);
    }
    return copy;
}

bool SmartObjectLayer::equalsOwn(const EditorLayer& other) const {
    // The cast is unchecked, so `other` must already be known to be a smart object layer.
    return _fields == static_cast<const SmartObjectLayer&>(other)._fields;
}

size_t SmartObjectLayer::hashOwn() const {
    return _fields.hash();
}

}  // namespace vd
