// The backend's image-based lighting, sky, key and accent lights, and colour grade. Environment
// and sky KTX bytes are read from memory: no temporary files.
#include "services/showcase/renderer/gpu_showcase_backend.h"

#include "services/showcase/library/showcase_look.h"
#include "services/showcase/renderer/showcase_ktx_check.h"
#include "services/showcase/renderer/showcase_model.h"
#include "services/showcase/renderer/showcase_render_math.h"
#include "services/showcase/renderer/showcase_viewer.h"

#include <filament/ColorGrading.h>
#include <filament/Engine.h>
#include <filament/IndirectLight.h>
#include <filament/LightManager.h>
#include <filament/Scene.h>
#include <filament/Skybox.h>
#include <filament/Texture.h>
#include <filament/View.h>
#include <image/KtxBundle.h>
#include <image/KtxUtility.h>
#include <math/mat3.h>
#include <utils/EntityManager.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

// Set only when an accent light is built. A light that setAccentLights reuses keeps it, so a
// falloff that varied per light would also need setting in the update branch.
constexpr float kAccentFalloffM = 6.0f;

filament::math::float3 f3(const glm::dvec3& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// A KTX 1.1 cube from memory; the bundle reader trusts its sizes, so they are checked first.
std::unique_ptr<image::KtxBundle> ktxBundle(const QByteArray& bytes, const char* what) {
    checkShowcaseKtxCube(bytes, what);
    return std::make_unique<image::KtxBundle>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                              static_cast<uint32_t>(bytes.size()));
}

// Ownership of the bundle passes to the upload, so whatever else is needed from it has to be read
// before this call, as setEnvironment does with the harmonics. The final false says the data is
// not sRGB.
filament::Texture* cubeTexture(filament::Engine& engine, std::unique_ptr<image::KtxBundle> bundle, const char* what) {
    // The texture upload frees the bundle when it is done with it.
    filament::Texture* texture = image::ktx::createTexture(&engine, bundle.release(), false);
    if (!texture) throw std::runtime_error(std::string("the ") + what + " could not be loaded");
    return texture;
}

// The three vectors are columns. A quarter turn gives c = 0 and s = 1, which carries +Z to +X and
// leaves Y alone.
filament::math::mat3f yRotation(double radians) {
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    return filament::math::mat3f{filament::math::float3{c, 0, -s}, filament::math::float3{0, 1, 0},
                                 filament::math::float3{s, 0, c}};
}

}  // namespace

// The result travels as an int because the header only forward-declares ColorGrading; applyGrade
// casts it back.
int showcaseFilamentToneMapping(ShowcaseToneMapper toneMapper) {
    using T = filament::ColorGrading::ToneMapping;
    switch (toneMapper) {
        case ShowcaseToneMapper::linear:
            return static_cast<int>(T::LINEAR);
        case ShowcaseToneMapper::filmic:
            return static_cast<int>(T::FILMIC);
        case ShowcaseToneMapper::aces:
            return static_cast<int>(T::ACES);
        case ShowcaseToneMapper::agx:
            return static_cast<int>(T::FILMIC);
        case ShowcaseToneMapper::pbrNeutral:
            return static_cast<int>(T::EVILS);
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return static_cast<int>(T::LINEAR);
}

Task<void> GpuShowcaseBackend::setEnvironment(ShowcaseEnvironment environment) {
    ShowcaseViewer& v = viewer();
    filament::Engine& engine = v.engine();
    // The environment is rebuilt for a new id only. The same id with other bytes keeps the loaded
    // textures, and just its intensity, rotation, key light and backdrop gain are taken over.
    if (!_indirectLight || _environmentId != environment.id) {
        _loop.goIdle();
        std::unique_ptr<image::KtxBundle> bundle = ktxBundle(environment.bytes, "environment");
        // Three bands of spherical harmonics hold 1 + 3 + 5 = 9 coefficients, matching the 3
        // passed to irradiance below.
        filament::math::float3 harmonics[9];
        if (!bundle->getSphericalHarmonics(harmonics))
            throw std::runtime_error("the environment has no irradiance harmonics");
        filament::Texture* reflections = cubeTexture(engine, std::move(bundle), "environment");
        filament::IndirectLight* light = filament::IndirectLight::Builder()
                                             .reflections(reflections)
                                             .irradiance(3, harmonics)
                                             .intensity(static_cast<float>(environment.intensity))
                                             .build(engine);
        // The scene gets the new light before the old one is destroyed, and the old light goes
        // before the reflections texture it samples, so nothing in use refers to a destroyed
        // object.
        v.scene().setIndirectLight(light);
        if (_indirectLight) engine.destroy(_indirectLight);
        destroyTexture(_iblTexture);
        _indirectLight = light;
        _iblTexture = reflections;
        // Recorded only after the build. If the bytes fail to load, the exception leaves the
        // previous light and id in place, and a second call with the same id tries again.
        _environmentId = environment.id;
        _environmentIntensity = environment.intensity;
    } else if (_environmentIntensity != environment.intensity) {
        // Same lighting, new strength: nothing to reload.
        _indirectLight->setIntensity(static_cast<float>(environment.intensity));
        _environmentIntensity = environment.intensity;
    }
    // Rotation takes no part in the comparisons above, so it is set on each call.
    _indirectLight->setRotation(yRotation(environment.rotation));
    // This replaces a light set earlier through setKeyLight, even if the environment brings none:
    // the fallback is used then.
    applyKeyLight(environment.keyLight.value_or(ShowcaseKeyLight::fallback()));
    // A gain of zero or less counts as 1, so it cannot turn the backdrop black. Without a fill
    // instance yet, the gain is only stored.
    _backdropGain = environment.backdropGain > 0 ? environment.backdropGain : 1.0;
    if (_fillInstance) applyBackdropColor();
    co_return;
}

Task<void> GpuShowcaseBackend::setEnvironmentBackground(std::optional<QByteArray> sky) {
    ShowcaseViewer& v = viewer();
    _loop.goIdle();
    filament::Engine& engine = v.engine();
    if (sky) {
        // Loaded before anything in the scene changes, so unreadable bytes throw while the present
        // sky or backdrop still stands.
        filament::Texture* texture = cubeTexture(engine, ktxBundle(*sky, "sky"), "sky");
        filament::Skybox* skybox = filament::Skybox::Builder().environment(texture).showSun(false).build(engine);
        v.scene().setSkybox(skybox);
        // Read before _sky is replaced: only the step from no sky to a sky takes the backdrop out.
        // Swapping one sky for another leaves it out.
        const bool first = _sky == nullptr;
        if (_sky) engine.destroy(_sky);
        destroyTexture(_skyTexture);
        _sky = skybox;
        _skyTexture = texture;
        if (first && _backdrop) _backdrop->removeFromScene();
        showSurround();
        co_return;
    }
    if (!_sky) co_return;
    clearSky();
    // The inScene check keeps a backdrop that is already showing from being added twice.
    if (_backdrop && !_backdrop->inScene()) _backdrop->addTo(v.scene());
    showSurround();
    applyBackdropColor();
}

void GpuShowcaseBackend::clearSky() {
    if (!_sky || !_viewer) return;
    // The scene moves to the solid background first, because it must not keep pointing at a
    // destroyed skybox. The skybox then goes before its texture.
    _viewer->scene().setSkybox(_solidBackground);
    _viewer->engine().destroy(_sky);
    _sky = nullptr;
    destroyTexture(_skyTexture);
}

Task<void> GpuShowcaseBackend::setKeyLight(ShowcaseKeyLight keyLight) {
    viewer();
    applyKeyLight(keyLight);
    co_return;
}

void GpuShowcaseBackend::applyKeyLight(const ShowcaseKeyLight& keyLight) {
    // Zero means there is no sun entity, and the call does nothing.
    if (!_keyLight) return;
    filament::LightManager& lights = _viewer->engine().getLightManager();
    const auto instance = lights.getInstance(utils::Entity::import(static_cast<int>(_keyLight)));
    // Normalising a zero vector would divide by zero and give NaN, so a direction without length
    // shines straight down. A direction of (0, -2, 0) becomes (0, -1, 0).
    const glm::dvec3 direction =
        glm::length(keyLight.direction) > 0 ? glm::normalize(keyLight.direction) : glm::dvec3(0, -1, 0);
    lights.setDirection(instance, f3(direction));
    lights.setIntensity(instance, static_cast<float>(keyLight.intensity));
    lights.setColor(instance, f3(showcaseLinearRgb(keyLight.color)));
    lights.setSunAngularRadius(instance, static_cast<float>(showcaseSunRadius(keyLight.softness)));
}

// Lights are matched by position in the list and reused. Going from three accents to one destroys
// the last two and updates the first; going from one to three updates the first and builds two.
Task<void> GpuShowcaseBackend::setAccentLights(std::vector<ShowcaseAccentLight> accents) {
    ShowcaseViewer& v = viewer();
    filament::Engine& engine = v.engine();
    filament::LightManager& lights = engine.getLightManager();
    while (_accentLights.size() > accents.size()) {
        utils::Entity last = _accentLights.back();
        _accentLights.pop_back();
        // The light leaves the scene first, then the engine frees its component, and the entity id
        // is released last, as it is needed for both steps before.
        v.scene().remove(last);
        engine.destroy(last);
        utils::EntityManager::get().destroy(last);
    }
    for (size_t i = 0; i < accents.size(); ++i) {
        const ShowcaseAccentLight& accent = accents[i];
        const filament::math::float3 color = f3(showcaseLinearRgb(accent.color));
        const auto [inner, outer] = showcaseSpotCone(accent.coneDeg);
        if (i < _accentLights.size()) {
            const auto instance = lights.getInstance(_accentLights[i]);
            lights.setPosition(instance, f3(accent.position));
            lights.setDirection(instance, f3(accent.direction));
            lights.setColor(instance, color);
            lights.setIntensity(instance, static_cast<float>(accent.intensity));
            lights.setSpotLightCone(instance, static_cast<float>(inner), static_cast<float>(outer));
            continue;
        }
        // Only lights beyond the existing ones get here. Shadows stay off, and the update branch
        // above leaves them so.
        utils::Entity light = utils::EntityManager::get().create();
        filament::LightManager::Builder(filament::LightManager::Type::SPOT)
            .color(color)
            .intensity(static_cast<float>(accent.intensity))
            .castShadows(false)
            .position(f3(accent.position))
            .direction(f3(accent.direction))
            .falloff(kAccentFalloffM)
            .spotLightCone(static_cast<float>(inner), static_cast<float>(outer))
            .build(engine, light);
        v.scene().addEntity(light);
        // Appended in list order, which keeps index i pointing at the same accent on the next
        // call.
        _accentLights.push_back(light);
    }
    co_return;
}

Task<void> GpuShowcaseBackend::setColorGrade(ShowcaseGrade grade) {
    if (grade == _grade) co_return;
    // Stored before applyCamera runs below, since that reads the exposure from _grade and not from
    // an argument.
    _grade = grade;
    ShowcaseViewer& v = viewer();
    applyGrade(v.view(), grade);
    // The grade's exposure lives in the camera's sensitivity.
    if (_lastState) applyCamera(v.camera(), *_lastState, liveAspect());
}

void GpuShowcaseBackend::applyGrade(filament::View& view, const ShowcaseGrade& grade) {
    filament::ColorGrading::Builder builder;
    builder.toneMapping(
        static_cast<filament::ColorGrading::ToneMapping>(showcaseFilamentToneMapping(grade.toneMapper)));
    // Neutral values are not passed on, so the builder keeps its defaults: a contrast or
    // saturation of 1, or 0 for the other adjustments.
    if (grade.contrast != 1) builder.contrast(static_cast<float>(grade.contrast));
    if (grade.saturation != 1) builder.saturation(static_cast<float>(grade.saturation));
    if (grade.temperature != 0 || grade.tint != 0)
        builder.whiteBalance(static_cast<float>(grade.temperature), static_cast<float>(grade.tint));
    // The colours stay white and only the fourth component, the weight, carries the setting;
    // midtones are fixed at 0. The last vector bounds the tonal ranges: shadows fade out between 0
    // and 0.333, highlights come in between 0.55 and 1.
    if (grade.shadows != 0 || grade.highlights != 0)
        builder.shadowsMidtonesHighlights({1, 1, 1, static_cast<float>(grade.shadows)}, {1, 1, 1, 0},
                                          {1, 1, 1, static_cast<float>(grade.highlights)}, {0, 0.333f, 0.55f, 1});
    filament::Engine& engine = _viewer->engine();
    // The helper gets one callback that points the view at a grading and one that destroys a
    // grading and hands the recorded commands to the GL thread. Its result becomes the grading
    // held from now on.
    _liveGrading = showcaseSwapOwned(
        _liveGrading, builder.build(engine), [&view](filament::ColorGrading* next) { view.setColorGrading(next); },
        [this, &engine](filament::ColorGrading* old) {
            engine.destroy(old);
            handOver();
        });
    filament::View::VignetteOptions vignette;
    // The options are set even for a vignette of 0, because that is what switches off an earlier
    // one.
    vignette.enabled = grade.vignette > 0;
    vignette.midPoint = static_cast<float>(showcaseVignetteMidPoint(grade.vignette));
    vignette.roundness = 0.5f;
    vignette.feather = 0.5f;
    view.setVignetteOptions(vignette);
}

}  // namespace vd
