#include "services/showcase/renderer/showcase_laptop_deck.h"

#include "services/showcase/renderer/showcase_model.h"
#include "services/showcase/renderer/showcase_render_math.h"
#include "services/showcase/renderer/showcase_screen_material.h"

#include <filament/Engine.h>
#include <filament/Material.h>
#include <filament/MaterialInstance.h>
#include <filament/RenderableManager.h>
#include <filament/Texture.h>
#include <math/vec3.h>
#include <math/vec4.h>

#include <stdexcept>

namespace vd {
namespace {

filament::math::float3 f3(const glm::dvec3& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

}  // namespace

const std::vector<ShowcaseDeckSurface>& showcaseDeckSurfaces() {
    static const std::vector<ShowcaseDeckSurface> surfaces{
        {"Keys", {0xFF070708u, 0.82, 0.0}, 1, 0, 0},          {"TouchId", {0xFF070708u, 0.82, 0.0}, 0, 0, 0},
        {"KeyWell", {0xFF050506u, 0.87, 0.0}, 0, 1, 0},       {"Base", {0xFFD7D8DAu, 0.3, 1.0}, 0, 0, 1},
        {"BasePolish", {0xFFD7D8DAu, 0.08, 1.0}, 0, 0, 1},    {"Hinge", {0xFF2A2B2Eu, 0.4, 1.0}, 0, 0, 1},
        {"SpeakerGrilles", {0xFF020202u, 0.9, 1.0}, 0, 0, 1}, {"PalmRest", {0xFFD7D8DAu, 0.3, 1.0}, 0, 0, 1},
        {"Trackpad", {0xFFDADBDDu, 0.38, 1.0}, 0, 0, 1},
    };
    return surfaces;
}

std::unique_ptr<ShowcaseLaptopDeck> ShowcaseLaptopDeck::create(filament::Engine& engine, const QString& materialPath,
                                                               ShowcaseModel& model, filament::Texture* screen,
                                                               filament::Texture* icon, filament::Texture* legends,
                                                               double iconPad) {
    std::unique_ptr<ShowcaseLaptopDeck> deck(new ShowcaseLaptopDeck(engine));
    deck->_legends = legends;
    deck->_material = showcaseLoadMaterial(engine, materialPath);
    filament::RenderableManager& renderables = engine.getRenderableManager();
    const filament::TextureSampler sampler = showcaseSharedSampler();
    for (const ShowcaseDeckSurface& row : showcaseDeckSurfaces()) {
        const std::optional<utils::Entity> entity = model.first(row.node);
        if (!entity || !renderables.hasComponent(*entity)) continue;
        filament::MaterialInstance* instance = deck->_material->createInstance();
        deck->_instances.emplace_back(row.node, instance);
        deck->setSurface(row.node, row.surface);
        instance->setParameter("screen", screen, sampler);
        instance->setParameter("icon", icon, sampler);
        instance->setParameter("legends", legends, sampler);
        instance->setParameter("iconPad", static_cast<float>(iconPad));
        instance->setParameter("iconOpacity", 0.0f);
        instance->setParameter("iconGlow", 0.0f);
        instance->setParameter("screenBrightness", 0.0f);
        instance->setParameter("backlight", 0.0f);
        instance->setParameter("legend", row.legend);
        instance->setParameter("keyWell", row.keyWell);
        instance->setParameter("chassis", row.chassis);
        instance->setParameter("deckUp", filament::math::float3{0, 1, 0});
        instance->setParameter("screenOrigin", filament::math::float3{0, 0, 0});
        instance->setParameter("screenU", filament::math::float3{1, 0, 0});
        instance->setParameter("screenV", filament::math::float3{0, -1, 0});
        instance->setParameter("iconRect", filament::math::float4{0, 0, 0, 0});
        const auto renderable = renderables.getInstance(*entity);
        if (renderables.getPrimitiveCount(renderable) > 0) renderables.setMaterialInstanceAt(renderable, 0, instance);
    }
    return deck;
}

ShowcaseLaptopDeck::~ShowcaseLaptopDeck() {
    for (auto& [node, instance] : _instances) _engine.destroy(instance);
    _instances.clear();
    if (_material) _engine.destroy(_material);
    if (_legends) _engine.destroy(_legends);
}

void ShowcaseLaptopDeck::apply(const ShowcaseUiPlane& plane, const ShowcaseRenderState& state,
                               const std::optional<ShowcaseIconSlots>& iconSlots) {
    const glm::dvec4 rect = showcaseIconRect(iconSlots, state.icon);
    const bool empty = !(rect.z > 0) || !(rect.w > 0);
    const glm::dvec3 up(state.devicePose[1]);
    for (auto& [node, instance] : _instances) {
        instance->setParameter("deckUp", f3(up));
        instance->setParameter("screenOrigin", f3(plane.origin));
        instance->setParameter("screenU", f3(plane.u));
        instance->setParameter("screenV", f3(plane.v));
        instance->setParameter("screenBrightness", static_cast<float>(state.innerOn));
        instance->setParameter("iconRect",
                               filament::math::float4{static_cast<float>(rect.x), static_cast<float>(rect.y),
                                                      static_cast<float>(rect.z), static_cast<float>(rect.w)});
        instance->setParameter("iconOpacity", empty ? 0.0f : static_cast<float>(state.icon.opacity));
        instance->setParameter("iconGlow", static_cast<float>(state.icon.glow));
        if (node == "Keys" || node == "KeyWell")
            instance->setParameter("backlight", static_cast<float>(state.keyboardBacklight));
    }
}

void ShowcaseLaptopDeck::bindScreen(filament::Texture* texture) {
    for (auto& [node, instance] : _instances) instance->setParameter("screen", texture, showcaseSharedSampler());
}

void ShowcaseLaptopDeck::bindIcon(filament::Texture* texture, double iconPad) {
    for (auto& [node, instance] : _instances) {
        instance->setParameter("icon", texture, showcaseSharedSampler());
        instance->setParameter("iconPad", static_cast<float>(iconPad));
    }
}

bool ShowcaseLaptopDeck::setSurface(const std::string& node, const ShowcaseSurface& surface) {
    filament::MaterialInstance* instance = instanceFor(node);
    if (!instance) return false;
    instance->setParameter("surfaceColor", f3(showcaseLinearRgb(surface.color)));
    instance->setParameter("roughness", static_cast<float>(surface.roughness));
    instance->setParameter("metallic", static_cast<float>(surface.metallic));
    return true;
}

filament::MaterialInstance* ShowcaseLaptopDeck::instanceFor(const std::string& node) const {
    for (const auto& [name, instance] : _instances)
        if (name == node) return instance;
    return nullptr;
}

}  // namespace vd
