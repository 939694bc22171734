// The Filament back-end of the Showcase renderer: the viewer, the device and backdrop models with
// their fold, lid and deck, the screen/icon/wallpaper textures, backdrop and finish materials,
// lighting and grade, the per-frame camera and lens, props, picking, and the live loop that
// renders only while a change settles.
#pragma once

#include "framework/async/one_shot_gate.h"
#include "services/showcase/renderer/showcase_backend.h"
#include "services/showcase/renderer/showcase_live_loop.h"
#include "services/showcase/renderer/showcase_viewer.h"

#include <QElapsedTimer>
#include <QTimer>

#include <utils/Entity.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

namespace filament {
class Camera;
class ColorGrading;
class IndirectLight;
class Material;
class MaterialInstance;
class Skybox;
class Texture;
class View;
}  // namespace filament

namespace vd {

class ShowcaseBackdropSurround;
class ShowcaseLaptopDeck;
class ShowcaseModel;
class ShowcaseModelLoader;
struct ShowcaseNodeTriangles;
class ShowcaseScreenMaterial;

// What the Showcase asks of Filament that Filament 1.9 does not have, and what stands in:
//   AgX tone mapping        -> FILMIC
//   PBR Neutral tone mapping -> EVILS (hue-preserving luminance scaling)
//   grading exposure         -> the camera's sensitivity scaled by 2^EV at the same aperture
//   View::pick               -> a CPU ray cast against the models' triangles as posed
int showcaseFilamentToneMapping(ShowcaseToneMapper toneMapper);

class GpuShowcaseBackend : public ShowcaseBackend {
  public:
    GpuShowcaseBackend();
    ~GpuShowcaseBackend() override;

    Task<ShowcaseRendererAvailability> probe() override;
    Task<int> attachTexture(QSizeF size) override;
    Task<int> resizeTexture(QSizeF size) override;
    Task<void> detachTexture() override;
    Task<void> apply(ShowcaseRenderState state) override;
    Task<void> renderLive() override;
    void setLivePaused(bool paused) override;
    Task<void> setLiveMaxCoc(int limit) override;
    Task<void> loadDevice(ShowcaseDeviceAsset asset) override;
    Task<void> loadBackdrop(ShowcaseBackdropAsset asset) override;
    Task<void> setProps(std::vector<ShowcasePropModel> models) override;
    Task<void> setScreenTexture(QImage image, std::optional<ShowcaseIconSlots> iconSlots, ShowcaseScreenSlot slot,
                                std::optional<QImage> wallpaper) override;
    Task<void> setIconTexture(QImage image) override;
    Task<void> setScreenPixels(QByteArray rgba, int width, int height, ShowcaseScreenSlot slot) override;
    Task<void> setBackdrop(uint32_t color) override;
    Task<void> setBackdropFill(std::optional<QImage> image) override;
    Task<void> setFinish(ShowcaseFinish finish) override;
    Task<void> setEnvironment(ShowcaseEnvironment environment) override;
    Task<void> setEnvironmentBackground(std::optional<QByteArray> sky) override;
    Task<void> setKeyLight(ShowcaseKeyLight keyLight) override;
    Task<void> setAccentLights(std::vector<ShowcaseAccentLight> lights) override;
    Task<void> setColorGrade(ShowcaseGrade grade) override;
    Task<std::optional<ShowcasePick>> pick(QPointF offset) override;
    Task<QByteArray> renderFrame(ShowcaseRenderState state, QSize size) override;
    Task<QByteArray> renderEnhancedFrame(ShowcaseRenderState state, QSize size) override;
    Task<std::vector<QByteArray>> renderJitteredFrames(ShowcaseRenderState state, QSize size,
                                                       std::vector<QPointF> offsets) override;
    Task<void> endExport() override;
    Task<void> releaseDocumentResources() override;
    Task<void> releaseProjectResources() override;
    Task<void> dispose() override;
    QImage liveImage() const override { return _liveImage; }

    // Frames drawn since construction; the live loop's state, for the viewport and tests.
    int64_t frameCount() const { return _loop.frameCount(); }
    bool rendering() const { return _loop.rendering(); }
    // A live frame begun and not landed yet: it still lands after the loop went idle.
    bool liveFrameOnItsWay() const;
    void stopFrameLoop() { _frameLoop.stop(); }
    // Benchmarks compare the live loop with drawing the same view straight through Filament;
    // tests count the export swap chains.
    ShowcaseViewer* viewerForTesting() { return _viewer.get(); }
    // Tests read what the scene was given.
    ShowcaseScreenMaterial* screensForTesting() { return _screens.get(); }
    ShowcaseLaptopDeck* deckForTesting() { return _deck.get(); }
    filament::Texture* screenTextureForTesting(ShowcaseScreenSlot slot) const { return slotOf(slot).screen; }
    double iconPadForTesting() const { return _iconPad; }
    filament::Texture* iconTextureForTesting() const { return _iconTexture; }
    const filament::IndirectLight* indirectLightForTesting() const { return _indirectLight; }
    double backdropGainForTesting() const { return _backdropGain; }
    int accentLightCountForTesting() const { return static_cast<int>(_accentLights.size()); }
    std::vector<bool> propsLoadedForTesting() const;
    // The material the cyclorama draws with, and the fill's, or null.
    filament::MaterialInstance* cycloramaMaterialForTesting() const;
    filament::MaterialInstance* fillMaterialForTesting() const { return _fillInstance; }
    filament::Texture* fillTextureForTesting() const { return _fillTexture; }
    const ShowcaseBackdropSurround* surroundForTesting() const { return _surround.get(); }
    std::optional<glm::dmat4> foldTransformForTesting() const;
    bool backdropInSceneForTesting() const;
    // The world box of the device's triangles as posed now; none without a device.
    std::optional<ShowcaseBounds> deviceBoundsForTesting() const;
    // The models in the scene, to tell a kept one from a reloaded one.
    const ShowcaseModel* deviceForTesting() const { return _device.get(); }
    const ShowcaseModel* backdropForTesting() const { return _backdrop.get(); }

  private:
    struct ScreenSlotState {
        filament::Texture* screen = nullptr;
        std::optional<QSize> pixelSize{};
        std::optional<ShowcaseIconSlots> iconSlots{};
        filament::Texture* wallpaper = nullptr;
    };
    using DofTriple = std::tuple<double, int, bool>;

    ShowcaseViewer& viewer();
    ScreenSlotState& slotOf(ShowcaseScreenSlot slot) { return _slots[slot == ShowcaseScreenSlot::outer ? 1 : 0]; }
    const ScreenSlotState& slotOf(ShowcaseScreenSlot slot) const {
        return _slots[slot == ShowcaseScreenSlot::outer ? 1 : 0];
    }
    void setupView();
    void addKeyLight();
    void drawFrame();
    // Export captures of state at size: one plain frame without offsets, else one per offset;
    // dithered as the live view, or without dithering.
    Task<std::vector<QByteArray>> captureFrames(ShowcaseRenderState state, QSize size, std::vector<QPointF> offsets,
                                                bool dithered = true);
    // One capture: begun with the export's view settings and pose, the live ones put back at once,
    // then its pixels awaited without holding the UI thread.
    Task<QImage> captureOne(const ShowcaseRenderState& state, QSize size, std::optional<QPointF> offset, bool dithered);
    std::shared_ptr<ShowcaseViewer::PendingExport> beginCapture(const ShowcaseRenderState& state, QSize size,
                                                                std::optional<QPointF> offset, bool dithered);
    // The scene and camera of an export frame, the projection shifted by offset pixels.
    void poseForExport(const ShowcaseRenderState& state, QSize size, std::optional<QPointF> offset);
    // The live state again after an export capture; fallback when nothing was shown live yet.
    void poseLive(const ShowcaseRenderState* fallback);
    void onFrame();
    void newFirstFrameWaiter();
    void giveUpOnFirstFrame(std::shared_ptr<OneShotGate> firstFrame);
    void teardown();
    // What the open project brought into the scene: props, pictures, fill, sky and pose.
    void releaseProjectScene();
    // The entities of the scene's models and the textures it holds.
    size_t sceneObjectCount() const;
    void destroyTexture(filament::Texture*& texture);
    // Sends the commands recorded so far on to the GL thread.
    void handOver();

    // Models, fold, lid and deck.
    void setRootTransform(ShowcaseModel& model, const glm::dmat4& matrix);
    // Each node's triangles with the node's world transform as posed now.
    void forEachPosedNode(const ShowcaseModel& model,
                          const std::function<void(const ShowcaseNodeTriangles&, const glm::dmat4&)>& visit) const;
    void setLocalTransform(utils::Entity entity, const glm::dmat4& matrix);
    glm::dmat4 localTransform(utils::Entity entity) const;
    void setShadows(ShowcaseModel& model, bool cast, bool receive);
    void applyFold(const ShowcaseRenderState& state);
    void releaseDeck();
    void forgetDevice();
    void forgetBackdrop();
    void applyFinishTo(ShowcaseModel& model, const ShowcaseFinish& finish, const std::string& label,
                       std::optional<uint32_t> tint);
    void applyBackdropColor();

    // Camera, lens, icon and props.
    void applyCamera(filament::Camera& camera, const ShowcaseRenderState& state, double aspect);
    void applyLens(filament::Camera& camera, const ShowcaseRenderState& state, double aspect);
    void syncDof(filament::View& view, const ShowcaseRenderState& state, bool live);
    double liveAspect() const;
    void applyIcon(const ShowcaseRenderState& state);
    void applyIconOn(filament::MaterialInstance& material, const std::optional<ShowcaseIconSlots>& iconSlots,
                     const ShowcaseIconState& icon);
    void applyProps(const ShowcaseRenderState& state);

    // Textures.
    filament::Texture* uploadImage(const QImage& image);
    void setWallpaper(ShowcaseScreenSlot slot, filament::Texture* texture);
    void dropFillTexture();
    filament::MaterialInstance& fillInstance();
    // The surround carries the backdrop on past the cyclorama while the backdrop shows.
    void showSurround();

    // Lighting and grade.
    void applyKeyLight(const ShowcaseKeyLight& keyLight);
    void applyGrade(filament::View& view, const ShowcaseGrade& grade);
    void clearSky();

    std::unique_ptr<ShowcaseViewer> _viewer;
    std::unique_ptr<ShowcaseModelLoader> _models;
    std::unique_ptr<ShowcaseScreenMaterial> _screens;
    uint32_t _keyLight = 0;  // utils::Entity id of the sun
    std::optional<int> _liveTextureId{};
    int _nextTextureId = 1;
    QImage _liveImage{};
    std::shared_ptr<OneShotGate> _firstFrame = OneShotGate::opened();
    std::optional<ShowcaseRenderState> _lastState{};
    QTimer _frameLoop;
    QElapsedTimer _frameStart;  // when the last live frame was begun
    QElapsedTimer _frameClock;
    ShowcaseLiveLoop _loop;

    // Device, fold and deck.
    std::unique_ptr<ShowcaseModel> _device;
    std::optional<ShowcaseDeviceAsset> _deviceAsset{};  // what _device was loaded from
    std::optional<utils::Entity> _foldEntity{};
    std::optional<glm::dmat4> _foldRest{};
    std::optional<ShowcaseHinge> _hinge{};
    std::optional<ShowcaseLaptopLid> _laptopLid{};
    std::optional<ShowcaseUiPlane> _lidScreenPlane{};
    std::optional<utils::Entity> _spineEntity{};
    std::optional<glm::dmat4> _spineRest{};
    std::optional<ShowcaseUiPlane> _innerUiPlane{};
    std::optional<ShowcaseUiPlane> _screenUiPlane{};
    std::unique_ptr<ShowcaseLaptopDeck> _deck;

    // Backdrop, fill and finish.
    std::unique_ptr<ShowcaseModel> _backdrop;
    std::optional<ShowcaseBackdropAsset> _backdropAsset{};
    std::optional<utils::Entity> _cyclorama{};
    uint32_t _backdropColor = 0xFF000000u;
    double _backdropGain = 1;
    // The backdrop material, shared by the cyclorama and the surround: the tint or the fill.
    filament::Material* _fillMaterial = nullptr;
    filament::MaterialInstance* _fillInstance = nullptr;
    filament::Texture* _fillTexture = nullptr;
    std::unique_ptr<ShowcaseBackdropSurround> _surround;  // made with the first backdrop shown

    // Screens and icon.
    std::array<ScreenSlotState, 2> _slots{};
    filament::Texture* _iconTexture = nullptr;
    double _iconPad = 0;

    // Props: one entry per prop of the last setProps, none for one that failed.
    std::vector<std::unique_ptr<ShowcaseModel>> _props;
    int _modelsLoaded = 0;

    // Camera and depth of field.
    int _liveMaxCoc = 0;
    std::optional<DofTriple> _liveDof{};

    // Lighting, sky and grade.
    filament::IndirectLight* _indirectLight = nullptr;
    filament::Texture* _iblTexture = nullptr;
    std::optional<std::string> _environmentId{};
    double _environmentIntensity = 0;
    filament::Skybox* _solidBackground = nullptr;
    filament::Skybox* _sky = nullptr;
    filament::Texture* _skyTexture = nullptr;
    std::vector<utils::Entity> _accentLights{};
    ShowcaseGrade _grade{};
    filament::ColorGrading* _liveGrading = nullptr;
};

// Stops the renderer's frame loop before the application exits; replaceable.
std::function<void()>& debugShowcaseStopFrameLoop();

}  // namespace vd
