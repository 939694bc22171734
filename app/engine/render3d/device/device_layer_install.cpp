#include "engine/render3d/device/device_layer_install.h"

#include "layers/base/layer_render_context.h"
#include "layers/device/device3d_layer.h"
#include "engine/flatten/export_cache_warm.h"
#include "engine/render3d/device/device_layer_painter.h"

namespace vd {
namespace {

Task<void> warmDeviceRecord(WarmRecord record) {
    auto device = std::dynamic_pointer_cast<const Device3DLayer>(record.layer);
    if (!device) co_return;
    Task<void> warming = warmDevice3DLayer(std::move(device));
    co_await std::move(warming);
}

}  // namespace

Subscription installDevice3DPainting() {
    setLayerBodyPainter(Device3DLayer::kind, &paintDevice3DLayerBody);
    Subscription warmers = installExportCacheWarmers(ExportCacheWarmers{.warmLayer = &warmDeviceRecord});
    return Subscription([warmers = std::make_shared<Subscription>(std::move(warmers))] {
        setLayerBodyPainter(Device3DLayer::kind, nullptr);
        warmers->close();
    });
}

}  // namespace vd
