// The backend's models: device with its screens, fold, lid and deck; backdrop with its tint and
// fill; device and prop finishes; props.
#include "services/showcase/renderer/gpu_showcase_backend.h"

#include "framework/assets/asset_paths.h"
#include "framework/logging/log.h"
#include "services/showcase/renderer/showcase_backdrop_surround.h"
#include "services/showcase/renderer/showcase_laptop_deck.h"
#include "services/showcase/renderer/showcase_model.h"
#include "services/showcase/renderer/showcase_render_math.h"
#include "services/showcase/renderer/showcase_screen_material.h"
#include "services/showcase/renderer/showcase_textures.h"
#include "services/showcase/renderer/showcase_viewer.h"

#include <filament/Engine.h>
#include <filament/Material.h>
#include <filament/MaterialInstance.h>
#include <filament/RenderableManager.h>
#include <filament/Scene.h>
#include <filament/Skybox.h>
#include <filament/Texture.h>
#include <filament/TransformManager.h>
#include <math/vec3.h>
#include <math/vec4.h>

#include <glm/gtc/type_ptr.hpp>

#include <QImage>

#include <algorithm>
#include <stdexcept>

namespace vd {
namespace {

// Narrows to float first, then copies all sixteen values in one run. That works because glm and
// Filament both store a matrix column by column, so no transpose is needed.
filament::math::mat4f toFilament(const glm::dmat4& m) {
    const glm::mat4 single(m);
    filament::math::mat4f out;
    std::copy_n(glm::value_ptr(single), 16, &out[0][0]);
    return out;
}

// The way back from toFilament. Widening to double does not bring back digits lost as float, so a
// rest pose read through here has float precision.
glm::dmat4 toGlm(const filament::math::mat4f& m) {
    glm::mat4 out;
    std::copy_n(&m[0][0], 16, glm::value_ptr(out));
    return glm::dmat4(out);
}

filament::math::float3 f3(const glm::dvec3& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// The parameter names are passed in because applyFold fills two sets of them on the same material:
// the uiOrigin, uiU, uiV plane and the wallOrigin, wallU, wallV plane.
void setPlane(filament::MaterialInstance& material, const char* origin, const char* u, const char* v,
              const ShowcaseUiPlane& plane) {
    material.setParameter(origin, f3(plane.origin));
    material.setParameter(u, f3(plane.u));
    material.setParameter(v, f3(plane.v));
}

}  // namespace

void GpuShowcaseBackend::setRootTransform(ShowcaseModel& model, const glm::dmat4& matrix) {
    setLocalTransform(model.root(), matrix);
}

// The matrix is relative to the entity's parent and replaces the old one outright, so callers pass
// the complete transform and not a change to it. Needs a live _viewer.
void GpuShowcaseBackend::setLocalTransform(utils::Entity entity, const glm::dmat4& matrix) {
    filament::TransformManager& transforms = _viewer->engine().getTransformManager();
    transforms.setTransform(transforms.getInstance(entity), toFilament(matrix));
}

glm::dmat4 GpuShowcaseBackend::localTransform(utils::Entity entity) const {
    filament::TransformManager& transforms = _viewer->engine().getTransformManager();
    return toGlm(transforms.getTransform(transforms.getInstance(entity)));
}

std::optional<glm::dmat4> GpuShowcaseBackend::foldTransformForTesting() const {
    if (!_foldEntity || !_viewer) return std::nullopt;
    return localTransform(*_foldEntity);
}

// Gives one flag per prop in the order setProps received them. A prop that failed to load keeps
// its place as a null entry and reads as false here.
std::vector<bool> GpuShowcaseBackend::propsLoadedForTesting() const {
    std::vector<bool> loaded;
    for (const auto& prop : _props) loaded.push_back(prop != nullptr);
    return loaded;
}

filament::MaterialInstance* GpuShowcaseBackend::cycloramaMaterialForTesting() const {
    if (!_cyclorama || !_viewer) return nullptr;
    filament::RenderableManager& renderables = _viewer->engine().getRenderableManager();
    return renderables.getMaterialInstanceAt(renderables.getInstance(*_cyclorama), 0);
}

bool GpuShowcaseBackend::backdropInSceneForTesting() const {
    return _backdrop && _backdrop->inScene();
}

// A model's entities may include plain transform nodes with nothing to draw. They have no
// renderable component to set flags on, so they are passed over.
void GpuShowcaseBackend::setShadows(ShowcaseModel& model, bool cast, bool receive) {
    filament::RenderableManager& renderables = _viewer->engine().getRenderableManager();
    for (utils::Entity entity : model.entities()) {
        if (!renderables.hasComponent(entity)) continue;
        const auto instance = renderables.getInstance(entity);
        renderables.setCastShadows(instance, cast);
        renderables.setReceiveShadows(instance, receive);
    }
}

// Moving the deck into a local first means _deck is already null while the deck is being
// destroyed.
void GpuShowcaseBackend::releaseDeck() {
    std::unique_ptr<ShowcaseLaptopDeck> deck = std::move(_deck);
    deck.reset();
}

// The deck goes first because it was created from *_device. The fold, hinge, spine and plane
// fields describe that same model, so they are cleared with it; with them empty, applyFold moves
// no node until another device is loaded.
void GpuShowcaseBackend::forgetDevice() {
    releaseDeck();
    _device.reset();
    _deviceAsset.reset();
    handOver();
    _foldEntity.reset();
    _foldRest.reset();
    _hinge.reset();
    _spineEntity.reset();
    _spineRest.reset();
    _laptopLid.reset();
    _lidScreenPlane.reset();
    _innerUiPlane.reset();
    _screenUiPlane.reset();
}

// _cyclorama is an entity of the backdrop model, so it is cleared before the model goes. The fill
// instance is kept: the next backdrop's tint node is bound to it again by loadBackdrop.
void GpuShowcaseBackend::forgetBackdrop() {
    _cyclorama.reset();
    _backdrop.reset();
    _backdropAsset.reset();
    handOver();
}

// Swaps in a new device model: the old one is dropped, screen nodes get the shared screen
// materials, the fold's rest poses are recorded, and the last state is applied. _deviceAsset is
// set as the very last step, so when something throws on the way, the next call with the same
// asset loads it again instead of taking the early return.
Task<void> GpuShowcaseBackend::loadDevice(ShowcaseDeviceAsset asset) {
    ShowcaseViewer& v = viewer();
    // The model shown already stays as it is (after a project release, the next project shows
    // it again): its pose and fold follow the next state applied, its finish is sent again.
    if (_device && _deviceAsset == asset) {
        if (_lastState) {
            setRootTransform(*_device, _lastState->devicePose);
            applyFold(*_lastState);
        }
        co_return;
    }
    forgetDevice();
    auto model = std::make_unique<ShowcaseModel>(*_models, asset.modelBytes);
    ++_modelsLoaded;
    setShadows(*model, true, true);
    filament::RenderableManager& renderables = v.engine().getRenderableManager();

    std::vector<std::pair<std::string, filament::MaterialInstance*>> bindings;
    // A device may spread its main screen over several nodes; an empty list falls back to the
    // single screenNode. All these nodes share one material instance, so a parameter set once on
    // _screens->main() reaches each of them.
    const std::vector<std::string> mainNodes =
        asset.screenNodes.empty() ? std::vector<std::string>{asset.screenNode} : asset.screenNodes;
    for (const std::string& node : mainNodes) bindings.emplace_back(node, &_screens->main());
    if (asset.outerScreenNode) bindings.emplace_back(*asset.outerScreenNode, &_screens->outer());
    for (const auto& [node, material] : bindings) {
        const std::optional<utils::Entity> entity = model->first(node);
        if (!entity || !renderables.hasComponent(*entity)) {
            logDebug("[showcase]", "device " + asset.id + " has no \"" + node + "\" node - screen stays as modelled");
            continue;
        }
        const auto instance = renderables.getInstance(*entity);
        // A node can be split into several primitives, each with a material of its own, so all of
        // them are rebound.
        for (size_t i = 0; i < renderables.getPrimitiveCount(instance); ++i)
            renderables.setMaterialInstanceAt(instance, i, material);
    }

    _laptopLid = asset.laptopLid;
    _lidScreenPlane = asset.lidScreenPlane;
    _innerUiPlane = asset.innerUiPlane;
    _screenUiPlane = asset.screenUiPlane;
    // Folding needs the node and also something that tells how it moves, either a hinge or a
    // laptop lid. If the node is missing from the model, _foldEntity stays empty and the device is
    // shown as modelled.
    if (asset.foldNode && (asset.hinge || asset.laptopLid)) {
        if (const std::optional<utils::Entity> fold = model->first(*asset.foldNode)) {
            _foldEntity = fold;
            // The pose as modelled is kept because applyFold computes each fold from it.
            // Multiplying onto the current transform instead would add one fold on top of the
            // last.
            _foldRest = localTransform(*fold);
            _hinge = asset.hinge;
        } else {
            logDebug("[showcase]",
                     "device " + asset.id + " has no \"" + *asset.foldNode + "\" node - it will not fold");
        }
        if (asset.spineNode)
            if (const std::optional<utils::Entity> spine = model->first(*asset.spineNode)) {
                _spineEntity = spine;
                _spineRest = localTransform(*spine);
            }
    }
    model->addTo(v.scene());
    _device = std::move(model);

    // Only a device with a lid screen plane gets a deck. Screen and icon pictures may have been
    // set before the device was loaded, so the deck starts with those where they exist and with
    // the placeholder otherwise; later pictures reach it through bindScreen and bindIcon.
    if (_lidScreenPlane) {
        QImage legends(assetPath(QStringLiteral("appicon_showcase/macbook_pro_legends.png")));
        if (legends.isNull()) throw std::runtime_error("the key legends picture could not be read");
        filament::Texture* legendsTexture = uploadImage(legends);
        filament::Texture* placeholder = _screens->placeholder();
        filament::Texture* screen = slotOf(ShowcaseScreenSlot::main).screen;
        _deck = ShowcaseLaptopDeck::create(
            v.engine(), assetPath(QStringLiteral("appicon_showcase/materials/macbook_deck.filamat")), *_device,
            screen ? screen : placeholder, _iconTexture ? _iconTexture : placeholder, legendsTexture, _iconPad);
    }
    // Without this the new model would stay in its modelled pose until the next state is applied.
    if (_lastState) {
        setRootTransform(*_device, _lastState->devicePose);
        applyFold(*_lastState);
    }
    _deviceAsset = std::move(asset);
    co_return;
}

// Moves the folding part and refreshes what depends on it: the deck, the screens' brightness and
// the fold planes in both screen materials. A laptop lid takes precedence over a hinge when both
// are set. Each matrix stands to the left of the rest pose, so the part is first placed as
// modelled and then folded.
void GpuShowcaseBackend::applyFold(const ShowcaseRenderState& state) {
    const double angle = state.foldAngleDeg.value_or(180.0);
    if (_device && _foldEntity && _foldRest && _laptopLid) {
        // The lid receives the optional angle itself, so it can tell a missing angle from a given
        // one. The 180 degree default above serves the hinge branch and the fold planes.
        const glm::dmat4 lid = _laptopLid->transform(state.foldAngleDeg);
        setLocalTransform(*_foldEntity, lid * *_foldRest);
        if (_lidScreenPlane && _deck) {
            // Read from right to left: the plane first swings with the lid, then moves with the
            // whole device. Swapping the factors would turn the lid about the wrong axis once the
            // device is posed.
            const ShowcaseUiPlane plane = _lidScreenPlane->transformed(state.devicePose * lid);
            // Icon slots are held back while no icon texture exists, even if the screen picture
            // came with slots.
            const std::optional<ShowcaseIconSlots> iconSlots =
                _iconTexture ? slotOf(ShowcaseScreenSlot::main).iconSlots : std::nullopt;
            _deck->apply(plane, state, iconSlots);
        }
    } else if (_device && _foldEntity && _foldRest && _hinge) {
        setLocalTransform(*_foldEntity, showcaseFoldLeafMatrix(*_hinge, angle) * *_foldRest);
        if (_spineEntity && _spineRest)
            setLocalTransform(*_spineEntity, showcaseFoldSpineMatrix(*_hinge, angle) * *_spineRest);
    }
    _screens->main().setParameter("brightness", static_cast<float>(state.innerOn));
    _screens->outer().setParameter("brightness", static_cast<float>(state.outerOn));

    // Planes need the hinge, both modelled planes and a fold node that was really found. If any of
    // them is missing, planes stays empty and foldOn is set to 0 below.
    std::optional<ShowcaseFoldUiPlanes> planes;
    if (_hinge && _innerUiPlane && _screenUiPlane && _foldEntity)
        planes = showcaseFoldUiPlanes(state.devicePose, *_hinge, *_innerUiPlane, *_screenUiPlane, angle);
    for (bool outer : {false, true}) {
        filament::MaterialInstance& material = _screens->of(outer);
        material.setParameter("foldOn", planes ? 1.0f : 0.0f);
        // With no planes, only foldOn is written. The other fold parameters keep whatever the last
        // folding device left in them.
        if (!planes) continue;
        setPlane(material, "uiOrigin", "uiU", "uiV", outer ? planes->cover : planes->inner);
        setPlane(material, "wallOrigin", "wallU", "wallV", outer ? planes->coverWall : planes->innerWall);
        material.setParameter("foldEye", f3(outer ? planes->coverViewer : planes->innerViewer));
        material.setParameter("foldEyeFixed", state.throughGlass ? 0.0f : 1.0f);
        material.setParameter("foldBlur", state.throughGlass ? 0.04f : 0.05f);
        material.setParameter("foldDim", state.throughGlass ? 0.45f : 0.6f);
    }
}

// Loads the backdrop and binds its tint node to the shared fill instance, which the surround draws
// with as well. As in loadDevice, forgetting comes before loading, so a load that throws leaves no
// backdrop and no remembered asset, and the same asset can be tried again.
Task<void> GpuShowcaseBackend::loadBackdrop(ShowcaseBackdropAsset asset) {
    ShowcaseViewer& v = viewer();
    // The backdrop shown already stays; a project release left it tinted and unfilled.
    if (_backdrop && _backdropAsset == asset) co_return;
    forgetBackdrop();
    auto model = std::make_unique<ShowcaseModel>(*_models, asset.modelBytes);
    ++_modelsLoaded;
    // The backdrop catches the shadows of the device and props but casts none itself.
    setShadows(*model, false, true);
    filament::RenderableManager& renderables = v.engine().getRenderableManager();
    const std::optional<utils::Entity> cyclorama = model->first(asset.tintNode);
    if (!cyclorama || !renderables.hasComponent(*cyclorama)) {
        logDebug("[showcase]", "backdrop " + asset.id + " has no \"" + asset.tintNode + "\" node - not tinted");
    } else {
        const auto instance = renderables.getInstance(*cyclorama);
        // A missing tint node is only logged and the backdrop is shown untinted, but a node
        // without primitives ends the load. This happens before the model joins the scene or a
        // member, so the local pointer frees it.
        if (renderables.getPrimitiveCount(instance) == 0)
            throw std::runtime_error("the backdrop's \"" + asset.tintNode + "\" node has no material");
        renderables.setMaterialInstanceAt(instance, 0, &fillInstance());
        _cyclorama = cyclorama;
    }
    model->addTo(v.scene());
    _backdrop = std::move(model);
    _backdropAsset = std::move(asset);
    applyBackdropColor();
    // Under a sky the model stays loaded but out of the scene. showSurround has to come after
    // this, because it asks the backdrop whether it is in the scene.
    if (_sky) _backdrop->removeFromScene();
    showSurround();
    co_return;
}

// The colour is stored even when nothing can show it yet: fillInstance reads _backdropColor when
// it first creates the material.
Task<void> GpuShowcaseBackend::setBackdrop(uint32_t color) {
    _backdropColor = color;
    if (!_sky) viewer();
    applyBackdropColor();
    co_return;
}

// Sends the colour to whichever targets exist: the solid background, unless a sky is shown, and
// the fill material. The gain shapes the tint and is also a parameter of its own, so the two are
// written together and cannot drift apart.
void GpuShowcaseBackend::applyBackdropColor() {
    const glm::dvec3 linear = showcaseLinearRgb(_backdropColor);
    if (!_sky && _solidBackground)
        _solidBackground->setColor(
            {static_cast<float>(linear.r), static_cast<float>(linear.g), static_cast<float>(linear.b), 1.0f});
    if (!_fillInstance) return;
    const glm::dvec4 tint = showcaseBackdropTint(_backdropColor, _backdropGain);
    _fillInstance->setParameter(
        "tint", filament::math::float3{static_cast<float>(tint.r), static_cast<float>(tint.g), static_cast<float>(tint.b)});
    _fillInstance->setParameter("gain", static_cast<float>(_backdropGain));
}

// Creates the material on first use and returns the same instance from then on. Needs _viewer and
// _screens to exist. The placeholder gives the sampler a texture to read until a picture arrives.
filament::MaterialInstance& GpuShowcaseBackend::fillInstance() {
    if (_fillInstance) return *_fillInstance;
    filament::Engine& engine = _viewer->engine();
    _fillMaterial =
        showcaseLoadMaterial(engine, assetPath(QStringLiteral("appicon_showcase/materials/backdrop.filamat")));
    _fillInstance = _fillMaterial->createInstance();
    _fillInstance->setParameter("fill", _screens->placeholder(), showcaseSharedSampler());
    _fillInstance->setParameter("useFill", 0.0f);
    _fillInstance->setParameter("roughness", 0.95f);
    // Does not recurse: applyBackdropColor reads the _fillInstance member, which is set by now,
    // and never calls fillInstance.
    applyBackdropColor();
    return *_fillInstance;
}

// The placeholder is bound before the old texture is destroyed, so the material never points at a
// texture that is gone. With no fill set, the exchange yields null and that is what destroyTexture
// receives.
void GpuShowcaseBackend::dropFillTexture() {
    if (_fillInstance) {
        _fillInstance->setParameter("fill", _screens->placeholder(), showcaseSharedSampler());
        _fillInstance->setParameter("useFill", 0.0f);
    }
    showSurround();
    filament::Texture* texture = std::exchange(_fillTexture, nullptr);
    destroyTexture(texture);
}

// The surround belongs on screen only while a tinted backdrop is in the scene and no sky covers
// it. It is built the first time that holds, never just to be hidden, and afterwards only switched
// on and off. Call this after any change to the backdrop, its scene membership or _sky.
void GpuShowcaseBackend::showSurround() {
    const bool shown = _backdrop && _backdrop->inScene() && _cyclorama && !_sky;
    if (!_surround) {
        if (!shown) return;
        _surround = std::make_unique<ShowcaseBackdropSurround>(_viewer->engine(), fillInstance());
        // A new sphere is centred on the origin, so it is moved to the last known camera at once
        // instead of waiting for the next state.
        if (_lastState) _surround->follow(_lastState->camera.position);
    }
    _surround->show(_viewer->scene(), shown);
}

// No picture means back to the plain colour. Otherwise the picture is converted off the thread and
// uploaded before the material is touched, so a failed upload leaves the old fill in place. The
// previous texture is destroyed last, once the material reads the new one.
Task<void> GpuShowcaseBackend::setBackdropFill(std::optional<QImage> image) {
    if (!image) {
        dropFillTexture();
        co_return;
    }
    viewer();
    Task<QImage> converting = showcaseTexturePictureOffThread(std::move(*image));
    const QImage picture = co_await converting;
    filament::MaterialInstance& fill = fillInstance();
    filament::Texture* texture = uploadImage(picture);
    fill.setParameter("fill", texture, showcaseSharedSampler());
    fill.setParameter("useFill", 1.0f);
    filament::Texture* previous = std::exchange(_fillTexture, texture);
    showSurround();
    destroyTexture(previous);
}

// Offers each surface to the deck first; those it accepts are left out of the list that goes to
// the device model. Without a device the finish is dropped, not remembered.
Task<void> GpuShowcaseBackend::setFinish(ShowcaseFinish finish) {
    if (!_device) co_return;
    ShowcaseFinish kept{finish.id, {}};
    for (const auto& [node, surface] : finish.surfaces)
        if (!(_deck && _deck->setSurface(node, surface))) kept.surfaces.emplace_back(node, surface);
    applyFinishTo(*_device, kept, "finish " + finish.id, std::nullopt);
}

// Writes colour, roughness and metalness into the material of each named node's first primitive.
// Unknown nodes are logged and skipped, while a node without a material throws, with the surfaces
// listed before it already changed. For props that exception is caught in setProps.
void GpuShowcaseBackend::applyFinishTo(ShowcaseModel& model, const ShowcaseFinish& finish, const std::string& label,
                                       std::optional<uint32_t> tint) {
    filament::RenderableManager& renderables = _viewer->engine().getRenderableManager();
    for (const auto& [node, surface] : finish.surfaces) {
        const std::optional<utils::Entity> entity = model.first(node);
        if (!entity || !renderables.hasComponent(*entity)) {
            logDebug("[showcase]", label + ": no \"" + node + "\" node - skipped");
            continue;
        }
        const auto instance = renderables.getInstance(*entity);
        filament::MaterialInstance* material =
            renderables.getPrimitiveCount(instance) > 0 ? renderables.getMaterialInstanceAt(instance, 0) : nullptr;
        if (!material) throw std::runtime_error(label + ": the \"" + node + "\" node has no material");
        uint32_t color = surface.color;
        // The tint replaces only the colour of the Body node and leaves its opacity alone: surface
        // 0x80112233 with tint 0xFFAABBCC gives 0x80AABBCC.
        if (node == "Body" && tint) color = (surface.color & 0xFF000000u) | (*tint & 0x00FFFFFFu);
        const glm::dvec3 linear = showcaseLinearRgb(color);
        // Red, green and blue are converted to linear light, but alpha is only scaled: 0x80 is 128
        // / 255, about 0.5.
        material->setParameter(
            "baseColorFactor",
            filament::math::float4{static_cast<float>(linear.r), static_cast<float>(linear.g),
                                   static_cast<float>(linear.b), static_cast<float>(((color >> 24) & 0xFFu) / 255.0)});
        material->setParameter("roughnessFactor", static_cast<float>(surface.roughness));
        material->setParameter("metallicFactor", static_cast<float>(surface.metallic));
    }
}

// Replaces all props. The old models are freed before the new ones are built, so the two sets are
// not held in memory together.
Task<void> GpuShowcaseBackend::setProps(std::vector<ShowcasePropModel> models) {
    ShowcaseViewer& v = viewer();
    std::vector<std::unique_ptr<ShowcaseModel>> old = std::move(_props);
    _props.clear();
    old.clear();
    handOver();
    for (const ShowcasePropModel& prop : models) {
        try {
            auto model = std::make_unique<ShowcaseModel>(*_models, prop.modelBytes);
            ++_modelsLoaded;
            setShadows(*model, true, true);
            if (prop.finish) applyFinishTo(*model, *prop.finish, "prop " + prop.id, prop.tint);
            model->addTo(v.scene());
            _props.push_back(std::move(model));
        } catch (const std::exception& error) {
            logDebug("[showcase]", "prop " + prop.id + " did not load - " + error.what());
            // A failed prop leaves a null in its place. Skipping it would shift the later props,
            // and applyProps would give them their neighbours' poses.
            _props.push_back(nullptr);
        }
    }
    if (_lastState) applyProps(*_lastState);
    co_return;
}

// Props and poses are matched by index, and the two lists can differ in length when the props are
// newer than the state. With three props and two poses, the first two are placed and the third
// keeps the transform it has.
void GpuShowcaseBackend::applyProps(const ShowcaseRenderState& state) {
    const size_t count = std::min(_props.size(), state.props.size());
    for (size_t i = 0; i < count; ++i)
        if (_props[i]) setRootTransform(*_props[i], state.props[i]);
}

}  // namespace vd
