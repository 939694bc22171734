/*
 * Draws a smart object layer from whatever raster SmartFilterRasterCache returns, letting the
 * current thread decide whether a missing bake may be started.
 */
#include "engine/smart_object/smart_object_painter.h"

#include "framework/canvas/canvas.h"
#include "layers/base/layer_render_context.h"
#include "layers/smart_object/smart_object_layer.h"
#include "engine/smart_object/smart_filter_raster_cache.h"

#include <QCoreApplication>
#include <QThread>

namespace vd {
namespace {

// Without an application object the answer is false, so the caches are read and no bake is
// started.
bool onUiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

}  // namespace

void paintSmartObjectBody(const EditorLayer& layer, Canvas& canvas, const LayerRenderContext&) {
    const auto* smart = dynamic_cast<const SmartObjectLayer*>(&layer);
    if (!smart) return;
    // Bakes are started and stored on the UI thread only; elsewhere the caches are only read.
    const std::optional<SmartRaster> raster = SmartFilterRasterCache::instance().rasterFor(*smart, onUiThread());
    if (!raster || !raster->image || raster->image->isNull()) return;
    // The padding goes in along with the size, so that the placement can tell the content from the
    // margins its filters added.
    const SmartObjectPlacement placed = smartObjectDrawRects(*smart, raster->size(), raster->padding);
    if (placed.src.width() <= 0 || placed.src.height() <= 0) return;
    Paint paint;
    paint.filterQuality = FilterQuality::high;
    paint.antiAlias = true;
    canvas.drawImageRect(*raster->image, placed.src, placed.dst, paint);
}

}  // namespace vd
