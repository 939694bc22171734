#include "engine/mockups/displacement_renderer.h"

#include "framework/canvas/canvas.h"
#include "layers/smart_object/smart_object_layer.h"
#include "engine/deform/body_raster.h"
#include "engine/mockups/displacement_map_cache.h"
#include "engine/mockups/mockup_displace_shader.h"

#include <map>

namespace vd {
namespace {

// The displaced picture of each layer with everything it was made from: the body raster itself
// (compared pixel for pixel: the body may change while the layer value stays, as when a smart
// object's content lands), the map picture (held, so compared by identity), the strength and the
// map's rectangle on the raster. Nothing is matched by a hash, so no two inputs can collide.
// QRectF's == is fuzzy; a moved map must displace anew.
bool sameRect(const QRectF& a, const QRectF& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

struct Displaced {
    QImage raster;
    ImagePtr map;
    double strength = 0;
    QRectF mapped;
    QImage picture;

    bool madeFrom(const QImage& body, const ImagePtr& otherMap, double otherStrength, const QRectF& rect) const {
        return !picture.isNull() && map == otherMap && strength == otherStrength && sameRect(mapped, rect) &&
               raster == body;
    }
};

std::map<std::string, Displaced>& displacedPictures() {
    static std::map<std::string, Displaced> pictures;
    return pictures;
}

QImage displacedFor(const EditorLayer& layer, const ImagePtr& map, const DisplacementSpec& spec, const QImage& raster,
                    const QRectF& paintBounds) {
    const QRectF inner = rasterInnerRect(raster);
    const double sx = inner.width() / paintBounds.width();
    const double sy = inner.height() / paintBounds.height();
    const QRectF& r = spec.rect();
    const QRectF mapped(inner.left() + (r.left() - paintBounds.left()) * sx, inner.top() + (r.top() - paintBounds.top()) * sy,
                        r.width() * sx, r.height() * sy);
    Displaced& kept = displacedPictures()[layer.id()];
    if (kept.madeFrom(raster, map, spec.strength(), mapped)) return kept.picture;
    QImage picture = MockupDisplaceShader::instance().render(raster, *map, mapped, spec.strength() * (sx + sy) / 2);
    kept = Displaced{raster, map, spec.strength(), mapped, picture};
    return picture;
}

}  // namespace

void DisplacementRenderer::paint(Canvas& canvas, const EditorLayer& layer, const BodyPainter& paintBody) {
    const auto* smart = dynamic_cast<const SmartObjectLayer*>(&layer);
    const DisplacementSpec* spec = smart ? smart->displacement() : nullptr;
    if (!spec) {
        paintBody(canvas);
        return;
    }
    DisplacementMapCache& maps = DisplacementMapCache::instance();
    const ImagePtr map = maps.peek(layer.id(), *spec);
    if (!map) static_cast<void>(maps.ensure(layer.id(), *spec));
    MockupDisplaceShader& shader = MockupDisplaceShader::instance();
    shader.ensureReady();
    const QRectF bounds = layer.paintBounds();
    if (!map || !shader.isReady() || bounds.isEmpty()) {
        paintBody(canvas);
        return;
    }
    const std::optional<QImage> raster = rasterizeDeformationSource(layer, bounds, paintBody);
    if (!raster) {
        paintBody(canvas);
        return;
    }
    const QImage displaced = displacedFor(layer, map, *spec, *raster, bounds);
    const QRectF inner = rasterInnerRect(*raster);
    const double sx = inner.width() / bounds.width();
    const double sy = inner.height() / bounds.height();
    canvas.save();
    canvas.translate(bounds.left() - kRasterMargin / sx, bounds.top() - kRasterMargin / sy);
    canvas.scale(1 / sx, 1 / sy);
    Paint paint;
    paint.filterQuality = FilterQuality::medium;
    canvas.drawImage(displaced.isNull() ? *raster : displaced, QPointF(0, 0), paint);
    canvas.restore();
}

Task<void> DisplacementRenderer::warm(std::shared_ptr<const SmartObjectLayer> layer) {
    const DisplacementSpec* spec = layer->displacement();
    if (!spec) co_return;
    MockupDisplaceShader::instance().ensureReady();
    Task<ImagePtr> decoding = DisplacementMapCache::instance().ensure(layer->id(), *spec);
    co_await std::move(decoding);
}

std::string DisplacementRenderer::tag(const EditorLayer& layer) {
    const auto* smart = dynamic_cast<const SmartObjectLayer*>(&layer);
    const DisplacementSpec* spec = smart ? smart->displacement() : nullptr;
    if (!spec) return "";
    // Effects drawn before the map landed were drawn undisplaced: the tag tells them apart.
    const bool ready = DisplacementMapCache::instance().peek(layer.id(), *spec) != nullptr;
    return "|dm=" + std::string(ready ? "1" : "0") + "/" + std::to_string(spec->hash());
}

void DisplacementRenderer::remove(const std::string& layerId) {
    DisplacementMapCache::instance().remove(layerId);
    displacedPictures().erase(layerId);
}

void DisplacementRenderer::clear() {
    DisplacementMapCache::instance().clear();
    displacedPictures().clear();
}

}  // namespace vd
