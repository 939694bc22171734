#include "engine/render3d/device/device_layer_painter.h"

#include "framework/canvas/canvas.h"
#include "layers/device/device3d_layer.h"
#include "engine/render3d/device/device_bake_key.h"
#include "engine/render3d/device/device_material_scene_cache.h"
#include "engine/render3d/device/device_scene_cache.h"
#include "engine/render3d/device/device_screen_cache.h"
#include "engine/render3d/device_bake_plan.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace vd {
namespace {

Device3DEnvironments& installedEnvironments() {
    static Device3DEnvironments environments;
    return environments;
}

bool onUiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

EnvMapPtr environmentFor(const Device3DFields& fields) {
    const Device3DEnvironments& environments = Device3DEnvironments::current();
    if (!fields.hdriId || !environments.loaded) return nullptr;
    if (environments.ensureLoaded) environments.ensureLoaded(*fields.hdriId);
    return environments.loaded(*fields.hdriId);
}

}  // namespace

void Device3DEnvironments::install(Device3DEnvironments environments) {
    installedEnvironments() = std::move(environments);
}

const Device3DEnvironments& Device3DEnvironments::current() {
    return installedEnvironments();
}

Device3DInteraction& Device3DInteraction::instance() {
    static Device3DInteraction interaction;
    return interaction;
}

Device3DBakeRequestPtr device3dBakeRequest(const Device3DLayer& layer) {
    const Device3DFields& f = layer.fields();
    const std::string& id = layer.id();
    Device3DSceneCache& scenes = Device3DSceneCache::instance();
    ScenePtr raw = scenes.scene(id);
    if (!raw || !scenes.isFor(id, f.glbBytes)) scenes.ensureLoaded(id, f.glbBytes);
    if (!raw) return nullptr;
    const ScenePtr scene = Device3DMaterialSceneCache::instance().apply(id, raw, f.materialOverrides, f.hiddenMaterials);

    Device3DScreenCache& screens = Device3DScreenCache::instance();
    screens.ensure(id, f.screenBytes, layer.screenCutout());
    const TexturePtr texture = f.screenBytes ? screens.texture(id) : nullptr;
    const std::optional<int> screenIndex =
        f.screenBytes ? device3dResolveScreenMaterialIndex(*scene, f.screenMaterial) : std::nullopt;

    const bool dragging = Device3DInteraction::instance().isDraft(id);
    const QSizeF bounds = layer.common().bounds.size();
    const QSize full = device3dFullResSize(bounds);
    const QSize size = dragging ? device3dDragBakeSize(full) : full;
    const bool draft = device3dLiveBakeIsDraft(bounds, size, dragging);
    const EnvMapPtr environment = environmentFor(f);

    auto request = std::make_shared<Device3DBakeRequest>();
    request->scene = scene;
    request->camera = device3dCameraFor(*raw, f.fov, f.pitch, f.roll, f.yaw, f.zoom);
    request->size = size;
    request->draft = draft;
    request->texture = texture;
    request->screenMaterialIndex = screenIndex;
    request->flatShade = layer.flatShade();
    request->environment = environment;
    request->environmentKey = environment ? *f.hdriId : "";
    request->intensity = f.hdriIntensity;
    request->rotation = f.hdriRotation;
    Device3DSignatureInputs inputs{f.yaw, f.pitch, f.roll, f.fov, f.zoom, size, draft, screenIndex,
                                   !f.screenBytes ? "none" : texture ? std::to_string(texture->serial) : "pending",
                                   layer.flatShade(), environment ? f.hdriId : std::nullopt, f.hdriIntensity,
                                   f.hdriRotation, scene->serial, device3dMaterialKey(f.materialOverrides, f.hiddenMaterials)};
    request->signature = device3dBakeSignature(inputs);
    return request;
}

void drawDevice3DGroundEffects(Canvas& canvas, const QRectF& bounds, const QImage& picture,
                               const std::array<int, 3>& silhouette, bool floorReflection, bool groundShadow) {
    const auto [bottom, x0, x1] = silhouette;
    const double pw = picture.width(), ph = picture.height();
    if (bottom >= ph - 1 || x1 - x0 <= 3) return;
    const double w = bounds.width(), h = bounds.height();
    const double contact = bounds.top() + (bottom + 1) * h / ph;
    const double k = w / pw;
    if (floorReflection) {
        const double r = std::min(0.12 * h, bounds.bottom() - contact);
        if (r >= 8) {
            const QRectF band(bounds.left(), contact, w, r);
            canvas.saveLayer(band, Paint{});
            canvas.save();
            canvas.clipRect(band);
            canvas.translate(0, 2 * contact);
            canvas.scale(1, -1);
            Paint image;
            image.filterQuality = FilterQuality::high;
            canvas.drawImageRect(picture, QRectF(0, 0, pw, ph), bounds, image);
            canvas.restore();
            Paint fade;
            fade.blendMode = BlendMode::dstIn;
            fade.shader = Shader::linearGradient(QPointF(band.center().x(), band.top()),
                                                 QPointF(band.center().x(), band.bottom()), {0x38FFFFFFu, 0x00FFFFFFu});
            canvas.drawRect(band, fade);
            canvas.restore();
        }
    }
    if (groundShadow) {
        const double a = (x1 - x0) / 2.0 * k * 1.06;
        const double e = std::max(0.018 * h, 0.16 * a);
        const double c = bounds.left() + (x0 + x1) / 2.0 * k;
        const double d = std::min(contact + 0.6 * e, bounds.bottom() - e);
        if (d <= bounds.top() || !(a > 0)) return;
        Paint shadow;
        const QTransform squeeze = QTransform::fromTranslate(c, d).scale(1, e / a).translate(-c, -d);
        shadow.shader = Shader::radialGradient(QPointF(c, d), a, {0x59000000u, 0x00000000u}, {0, 1}, TileMode::clamp, squeeze);
        canvas.drawOval(QRectF(c - a, d - e, 2 * a, 2 * e), shadow);
    }
}

void paintDevice3DLayerBody(const EditorLayer& layer, Canvas& canvas, const LayerRenderContext&) {
    const auto& device = static_cast<const Device3DLayer&>(layer);
    Device3DImageCache& images = Device3DImageCache::instance();
    std::shared_ptr<const QImage> picture;
    // Loads and bakes start on the UI thread only; elsewhere the cache is only read.
    if (onUiThread()) {
        if (Device3DBakeRequestPtr request = device3dBakeRequest(device)) picture = images.imageFor(device.id(), request);
    } else {
        picture = images.picture(device.id());
    }
    if (!picture || picture->isNull()) return;
    const QRectF bounds = device.common().bounds;
    const Device3DFields& f = device.fields();
    if (f.groundShadow || f.floorReflection)
        if (const auto silhouette = images.silhouetteFor(device.id()))
            drawDevice3DGroundEffects(canvas, bounds, *picture, *silhouette, f.floorReflection, f.groundShadow);
    Paint paint;
    paint.filterQuality = FilterQuality::high;
    canvas.drawImageRect(*picture, QRectF(0, 0, picture->width(), picture->height()), bounds, paint);
}

Task<void> warmDevice3DLayer(std::shared_ptr<const Device3DLayer> layer) {
    const Device3DFields& f = layer->fields();
    const std::string id = layer->id();
    Task<ScenePtr> loading = Device3DSceneCache::instance().load(id, f.glbBytes);
    if (!co_await std::move(loading)) co_return;
    if (f.screenBytes) {
        Task<TexturePtr> decoding = Device3DScreenCache::instance().decode(id, f.screenBytes, layer->screenCutout());
        co_await std::move(decoding);
    }
    const Device3DEnvironments& environments = Device3DEnvironments::current();
    if (f.hdriId && environments.load) {
        Task<EnvMapPtr> environment = environments.load(*f.hdriId);
        co_await std::move(environment);
    }
    const Device3DBakeRequestPtr request = device3dBakeRequest(*layer);
    if (!request) co_return;
    Device3DImageCache::instance().imageFor(id, request);
    Task<void> settling = Device3DImageCache::instance().settle(id);
    co_await std::move(settling);
}

}  // namespace vd
