/*
 * A group layer whose boxes come from its children. bounds() joins the visible children's boxes,
 * or takes the mask child's box for a frame, and rasterBounds() widens that by borders and
 * effects. Each is computed at most once and kept in a memo, which works because a change goes
 * through copyWith() and makes a new group with an empty memo.
 */
#include "layers/group/group_layer.h"

#include "framework/values/hash_combine.h"
#include "layers/base/layer_seams.h"
#include "layers/group/laurel_geometry.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <mutex>

namespace vd {

// Filled on first use and never cleared; each new group value starts with a fresh one.
struct GroupLayer::Memo {
    // Each box needs its own flag: computing the raster box calls bounds(), and entering call_once
    // again on a flag already running would deadlock.
    std::once_flag boundsOnce;
    QRectF bounds;
    std::once_flag rasterOnce;
    QRectF raster;
};

namespace {

// The negated comparisons make a rectangle with a NaN edge count as empty, along with one of zero
// width or height.
bool isEmptyRect(const QRectF& r) {
    return !(r.left() < r.right()) || !(r.top() < r.bottom());
}

// Plain minimum and maximum, with no exception for empty input: joining QRectF() to a box at (50,
// 50) would stretch it to (0, 0). Callers therefore test for empty boxes first.
QRectF unite(const QRectF& a, const QRectF& b) {
    return QRectF(QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                  QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

QRectF transformedRect(const EditorLayer& layer) {
    return GroupLayer::transformRect(layer.common().transform, layer.renderBounds());
}

}  // namespace

bool GroupFields::operator==(const GroupFields& o) const {
    return isExpanded == o.isExpanded && isFrame == o.isFrame && fitMode == o.fitMode && frameBorder == o.frameBorder &&
           laurel == o.laurel && workflowId == o.workflowId && workflowParams == o.workflowParams &&
           skyReplacement == o.skyReplacement && spatialScene == o.spatialScene && mask == o.mask &&
           elementRef == o.elementRef && mockup == o.mockup && textWrap == o.textWrap;
}

size_t GroupFields::hash() const {
    // Packs the two flags into bits 0 and 1 and the fit mode above them: expanded, no frame and
    // fit mode 1 give 1 | 4 = 5.
    size_t h = (isExpanded ? 1 : 0) | (isFrame ? 2 : 0) | (static_cast<size_t>(fitMode) << 2);
    h = hashCombine(h, frameBorder ? frameBorder->hash() : 43);
    h = hashCombine(h, laurel ? laurel->hash() : 47);
    h = hashCombine(h, workflowId ? std::hash<std::string>{}(*workflowId) : 53);
    // Absent parameters add nothing, so they hash like an empty set; equality still tells the two
    // apart.
    if (workflowParams)
        for (const auto& [key, value] : *workflowParams)
            h = hashCombine(hashCombine(h, std::hash<std::string>{}(key)), hashDouble(value));
    h = hashCombine(h, skyReplacement ? skyReplacement->hash() : 59);
    h = hashCombine(h, spatialScene ? spatialScene->hash() : 61);
    h = hashCombine(h, mask ? mask->hash() : 67);
    h = hashCombine(h, elementRef ? elementRef->hash() : 71);
    h = hashCombine(h, mockup ? mockup->hash() : 73);
    return hashCombine(h, textWrap ? textWrap->hash() : 79);
}

GroupLayer::GroupLayer(LayerCommon common, std::vector<LayerPtr> children, GroupFields fields)
    : EditorLayerKind([&] {
          // Bounds passed in are dropped before the base class stores them, as a group's box is
          // derived from its children.
          common.bounds = QRectF();
          return std::move(common);
      }()),
      _children(std::move(children)),
      _fields(std::move(fields)),
      _memo(std::make_shared<Memo>()) {}

void GroupLayer::render(Canvas&, const LayerRenderContext&) const {
    // The layer painter paints the children inside the group's transform.
}

LayerPtr GroupLayer::maskLayer() const {
    // The first child of a frame is its mask, so the order of children carries meaning; a hidden
    // mask is still returned here.
    if (!_fields.isFrame || _children.empty()) return nullptr;
    return _children.front();
}

QRectF GroupLayer::transformRect(const glm::dmat4& matrix, const QRectF& rect) {
    if (isEmptyRect(rect)) return QRectF();
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    // All four corners are mapped because a rotation can make any of them the extreme. A quarter
    // turn (x, y) to (-y, x) takes a 10 by 4 box at (0, 0) to x from -4 to 0 and y from 0 to 10.
    for (const QPointF& p : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
        const glm::dvec4 mapped = matrix * glm::dvec4(p.x(), p.y(), 0.0, 1.0);
        // A coordinate that is not a number leaves the running box as it is.
        if (!std::isnan(mapped.x)) minX = std::min(minX, mapped.x), maxX = std::max(maxX, mapped.x);
        if (!std::isnan(mapped.y)) minY = std::min(minY, mapped.y), maxY = std::max(maxY, mapped.y);
    }
    // If no corner gave a number on an axis, its minimum is still above its maximum and the result
    // is empty.
    if (!(minX <= maxX) || !(minY <= maxY)) return QRectF();
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

QRectF GroupLayer::bounds() const {
    // With call_once, threads asking at the same time wait for one computation and then read the
    // same box.
    std::call_once(_memo->boundsOnce, [this] { _memo->bounds = computeBounds(); });
    return _memo->bounds;
}

QRectF GroupLayer::rasterBounds() const {
    std::call_once(_memo->rasterOnce, [this] { _memo->raster = computeRasterBounds(); });
    return _memo->raster;
}

QRectF GroupLayer::computeBounds() const {
    if (_fields.isFrame) {
        // A frame is as large as its mask child; the other children never widen it, and a hidden
        // mask leaves it empty.
        if (_children.empty() || !_children.front()->isVisible()) return QRectF();
        return transformedRect(*_children.front());
    }
    std::optional<QRectF> result;
    for (const LayerPtr& child : _children) {
        if (!child->isVisible()) continue;
        const QRectF box = transformedRect(*child);
        if (isEmptyRect(box)) continue;
        result = result ? unite(*result, box) : box;
    }
    if (!result) return QRectF();
    // The wreath is added only when some child gave a box; without one the group stays empty.
    if (const std::shared_ptr<const LaurelPaths> wreath = laurelPathsOf(*this)) result = unite(*result, wreath->bounds);
    return *result;
}

QRectF GroupLayer::computeRasterBounds() const {
    QRectF running = bounds();
    if (_fields.isFrame) {
        if (_fields.frameBorder && !isEmptyRect(running)) {
            // The stroke is centred on the outline, so half of it lies outside: a width of 6 adds
            // 3 on each side.
            const double half = _fields.frameBorder->width / 2;
            running.adjust(-half, -half, half, half);
        }
        return running;
    }
    for (const LayerPtr& child : _children) {
        if (!child->isVisible()) continue;
        QRectF box = child->rasterBounds();
        // A child that rasters no further than it paints is taken as covered by bounds() already.
        if (box == child->paintBounds()) continue;
        // The reach is measured in the child's own coordinates and added before the transform, so
        // a reach of 10 under a scale of 2 widens the group's box by 20. The size goes in as
        // height, then width.
        const double reach = effectOutwardReach(child->effects(), box.height(), box.width());
        if (reach > 0) box.adjust(-reach, -reach, reach, reach);
        const QRectF mapped = transformRect(child->common().transform, box);
        if (isEmptyRect(mapped)) continue;
        running = isEmptyRect(running) ? mapped : unite(running, mapped);
    }
    return running;
}

std::shared_ptr<const GroupLayer> GroupLayer::copyWith(std::optional<std::vector<LayerPtr>> children,
                                                       std::optional<GroupFields> fields) const {
    // Going through the constructor gives the new group its own memo; the children themselves are
    // shared, not cloned.
    return std::make_shared<GroupLayer>(common(), children ? std::move(*children) : _children,
                                        fields ? std::move(*fields) : _fields);
}

bool GroupLayer::equalsOwn(const EditorLayer& other) const {
    const auto& group = static_cast<const GroupLayer&>(other);
    if (!(_fields == group._fields) || _children.size() != group._children.size()) return false;
    // Order counts. The pointer test comes first so that children shared between copies skip the
    // deep comparison.
    for (size_t i = 0; i < _children.size(); ++i)
        if (_children[i] != group._children[i] && !_children[i]->equals(*group._children[i])) return false;
    return true;
}

size_t GroupLayer::hashOwn() const {
    size_t h = _fields.hash();
    for (const LayerPtr& child : _children) h = hashCombine(h, child->hash());
    return h;
}

}  // namespace vd
