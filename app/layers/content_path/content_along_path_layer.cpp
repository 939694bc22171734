/*
 * Draws copies of a template layer along a path and keeps the layer's bounds in step with where
 * the copies fall. The constructor checks the fields and measures the bounds from them; the
 * placements themselves are worked out on the first call to layout() and kept in a shared memo.
 * render strokes the path first, if asked, then draws the template once per placement. Because the
 * memo depends on the fields alone, copies with the same fields can share it.
 */
#include "layers/content_path/content_along_path_layer.h"

#include "framework/canvas/canvas.h"
#include "framework/values/hash_combine.h"
#include "core/fill/fill_paint.h"

#include <cmath>
#include <mutex>
#include <stdexcept>

namespace vd {
namespace {

// Turns -0.0 into 0.0: the two compare equal, so storing one form keeps their hashes from
// differing.
double finite(double value, const char* what) {
    if (!std::isfinite(value))
        throw std::invalid_argument(std::string("ContentAlongPathLayer: ") + what + " must be finite");
    return value == 0.0 ? 0.0 : value;
}

// Pointer identity settles the shared and both-null cases cheaply; a deep comparison follows when
// both are set.
bool sameLayer(const LayerPtr& a, const LayerPtr& b) {
    if (a == b) return true;
    return a && b && a->equals(*b);
}

QSizeF itemSizeOf(const ContentAlongPathFields& f) {
    return f.itemTemplate->bounds().size();
}

// Reads the template without a null check, so it must be given fields that have passed checked().
LayerCommon withMeasuredBounds(LayerCommon common, const ContentAlongPathFields& f) {
    common.bounds = measureContentAlongPathBounds(f.path, itemSizeOf(f), f.params);
    return common;
}

}  // namespace

ContentAlongPathFields ContentAlongPathFields::checked() const {
    if (!itemTemplate) throw std::invalid_argument("ContentAlongPathLayer: a template is required");
    ContentAlongPathFields c = *this;
    for (double* v : {&c.params.endOffset, &c.params.itemScale, &c.params.perpendicularOffset, &c.params.spacingPx,
                      &c.params.startOffset, &c.pathStrokeWidth})
        *v = finite(*v, "a number");
    return c;
}

bool ContentAlongPathFields::operator==(const ContentAlongPathFields& o) const {
    const ContentPathParams& a = params;
    const ContentPathParams& b = o.params;
    return path == o.path && sameLayer(itemTemplate, o.itemTemplate) && a.count == b.count &&
           a.followPath == b.followPath && a.mode == b.mode && a.endOffset == b.endOffset &&
           a.itemScale == b.itemScale && a.perpendicularOffset == b.perpendicularOffset && a.spacingPx == b.spacingPx &&
           a.startOffset == b.startOffset && sameLayer(source, o.source) && sameLayer(sourcePath, o.sourcePath) &&
           showPath == o.showPath && pathStroke == o.pathStroke && pathStrokeWidth == o.pathStrokeWidth;
}

size_t ContentAlongPathFields::hash() const {
    size_t h = hashCombine(path.hash(), itemTemplate ? itemTemplate->hash() : 3);
    h = hashCombine(h, std::hash<int64_t>{}(params.count));
    // Packs the flags into bits 0 and 1 and the mode above them: followPath on, showPath off and
    // spacing mode give 1 | 4 = 5.
    h = hashCombine(h, (params.followPath ? 1 : 0) | (showPath ? 2 : 0) | (static_cast<size_t>(params.mode) << 2));
    for (double v : {params.endOffset, params.itemScale, params.perpendicularOffset, params.spacingPx,
                     params.startOffset, pathStrokeWidth})
        h = hashCombine(h, hashDouble(v));
    h = hashCombine(h, source ? source->hash() : 5);
    h = hashCombine(h, sourcePath ? sourcePath->hash() : 7);
    return hashCombine(h, pathStroke.hash());
}

struct ContentAlongPathLayer::Memo {
    std::once_flag once;
    ContentPathLayout layout;
};

// The base starts with an empty LayerCommon because the bounds need the checked fields, which are
// initialised after it. The real common values go in once the fields exist.
ContentAlongPathLayer::ContentAlongPathLayer(LayerCommon common, ContentAlongPathFields fields)
    : EditorLayerKind(LayerCommon{}), _fields(fields.checked()), _memo(std::make_shared<Memo>()) {
    setCommon(withMeasuredBounds(std::move(common), _fields));
}

void ContentAlongPathLayer::render(Canvas& canvas, const LayerRenderContext& context) const {
    if (_fields.path.anchors.size() < 2) return;
    if (_fields.showPath && _fields.pathStrokeWidth > 0) {
        const QPainterPath path = _fields.path.toUiPath();
        canvas.drawPath(path, strokePaintOf(_fields.pathStroke, path.boundingRect(), _fields.pathStrokeWidth));
    }
    const QPointF centre = _fields.itemTemplate->bounds().center();
    // Transforms apply to the template in reverse order of these calls: its centre moves to the
    // origin, then it is scaled and turned there, then moved to its place. Reordering them would
    // make copies swing around the wrong point.
    for (const PlacedCopy& copy : layout().copies) {
        canvas.save();
        canvas.translate(copy.position.x(), copy.position.y());
        if (copy.rotation != 0) canvas.rotate(copy.rotation);
        if (copy.scale != 1) canvas.scale(copy.scale);
        canvas.translate(-centre.x(), -centre.y());
        _fields.itemTemplate->render(canvas, context);
        canvas.restore();
    }
}

const ContentPathLayout& ContentAlongPathLayer::layout() const {
    // call_once lets several threads ask for the layout of one layer, or of copies sharing its
    // memo, with the work done once.
    std::call_once(_memo->once,
                   [this] { _memo->layout = layoutContentAlongPath(_fields.path, itemSizeOf(_fields), _fields.params); });
    return _memo->layout;
}

std::shared_ptr<const ContentAlongPathLayer> ContentAlongPathLayer::copyWith(
    std::optional<ContentAlongPathFields> fields) const {
    // This copy shares the memo, while new fields go through the constructor and get a fresh one
    // along with checks and new bounds.
    if (!fields) return std::make_shared<ContentAlongPathLayer>(*this);
    return std::make_shared<ContentAlongPathLayer>(common(), std::move(*fields));
}

LayerPtr ContentAlongPathLayer::withCommon(LayerCommon common) const {
    // Must come before setCommon, or the caller's bounds would replace the measured ones.
    common.bounds = bounds();
    auto copy = std::make_shared<ContentAlongPathLayer>(*this);
    copy->setCommon(std::move(common));
    return copy;
}

bool ContentAlongPathLayer::equalsOwn(const EditorLayer& other) const {
    // The cast is unchecked, so the caller must pass a layer of this same kind.
    return _fields == static_cast<const ContentAlongPathLayer&>(other)._fields;
}

size_t ContentAlongPathLayer::hashOwn() const {
    return _fields.hash();
}

}  // namespace vd
