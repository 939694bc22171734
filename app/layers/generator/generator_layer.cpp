#include "layers/generator/generator_layer.h"

#include "layers/generator/generator_catalog.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"
#include "framework/canvas/rrect.h"
#include "framework/values/hash_combine.h"
#include "layers/generator/generator_raster_cache.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

GeneratorCorners checked(GeneratorCorners corners) {
    for (double* v : {&corners.topLeft, &corners.topRight, &corners.bottomLeft, &corners.bottomRight}) {
        if (!std::isfinite(*v)) throw std::invalid_argument("GeneratorLayer: corner radii must be finite");
        if (*v == 0.0) *v = 0.0;
    }
    return corners;
}

}  // namespace

size_t GeneratorCorners::hash() const {
    size_t h = isLinked ? 1 : 0;
    for (double v : {topLeft, topRight, bottomLeft, bottomRight}) h = hashCombine(h, hashDouble(v));
    return h;
}

GeneratorLayer::GeneratorLayer(LayerCommon common, GeneratorRecipe recipe, GeneratorCorners corners,
                               std::optional<LayerMask> mask, LayerDeformations deformations)
    : DeformableLayerKind(std::move(common), std::move(deformations)),
      _recipe(std::move(recipe)),
      _corners(checked(corners)),
      _mask(std::move(mask)) {}

void GeneratorLayer::render(Canvas& canvas, const LayerRenderContext&) const {
    const QRectF& box = bounds();
    if (!(box.left() < box.right() && box.top() < box.bottom()) || !_recipe.isSupported()) return;
    const GeneratorRasterCache::ImagePtr raster = GeneratorRasterCache::instance().imageFor(id(), _recipe, rasterSize());
    if (!raster || raster->isNull()) return;
    const bool rounded = _corners.topLeft > 0 || _corners.topRight > 0 || _corners.bottomLeft > 0 || _corners.bottomRight > 0;
    const int saved = canvas.save();
    if (rounded) canvas.clipRRect(roundedBounds());
    Paint paint;
    paint.filterQuality = FilterQuality::high;
    // A raster of an older size is stretched into the bounds until the new one lands.
    canvas.drawImageRect(*raster, QRectF(0, 0, raster->width(), raster->height()), box, paint);
    canvas.restoreToCount(saved);
}

RRect GeneratorLayer::roundedBounds() const {
    const QRectF& box = bounds();
    const double limit = std::max(0.0, std::min(box.width(), box.height()) / 2);
    const auto corner = [limit](double radius) {
        const double r = std::clamp(radius, 0.0, limit);
        return QSizeF(r, r);
    };
    return RRect::fromRectAndCorners(box, corner(_corners.topLeft), corner(_corners.topRight),
                                     corner(_corners.bottomRight), corner(_corners.bottomLeft));
}

RasterSize GeneratorLayer::rasterSize(bool draft) const {
    if (_recipe.family() == GeneratorFamily::chart) return chartRasterSize(bounds(), draft);
    if (_recipe.family() == GeneratorFamily::code && _recipe.params()) {
        const GeneratorCatalog::CodeSpan span = GeneratorCatalog::codeSpan(_recipe.token(), *_recipe.params());
        return codeRasterSize(bounds(), span.modules, draft, span.axis);
    }
    return generatorRasterSize(bounds(), draft);
}

std::shared_ptr<const GeneratorLayer> GeneratorLayer::copyWith(std::optional<GeneratorRecipe> recipe,
                                                               std::optional<GeneratorCorners> corners,
                                                               std::optional<LayerMask> mask,
                                                               std::optional<WarpSpec> warp,
                                                               std::optional<DistortQuad> distortQuad, bool clearMask,
                                                               bool clearWarp, bool clearDistortQuad) const {
    auto copy = std::make_shared<GeneratorLayer>(*this);
    if (recipe) copy->_recipe = std::move(*recipe);
    if (corners) copy->_corners = checked(*corners);
    if (mask) copy->_mask = std::move(mask);
    if (clearMask) copy->_mask.reset();
    copy->changeDeformations(std::move(warp), std::move(distortQuad), clearWarp, clearDistortQuad);
    return copy;
}

bool GeneratorLayer::equalsOwn(const EditorLayer& other) const {
    const auto& layer = static_cast<const GeneratorLayer&>(other);
    return _recipe == layer._recipe && _corners == layer._corners && _mask == layer._mask &&
           deformations() == layer.deformations();
}

size_t GeneratorLayer::hashOwn() const {
    size_t h = hashCombine(_recipe.hash(), _corners.hash());
    h = hashCombine(h, _mask ? _mask->hash() : 7);
    return hashCombine(h, deformations().hash());
}

}  // namespace vd
