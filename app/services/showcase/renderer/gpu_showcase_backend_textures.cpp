// The backend's screen, icon and wallpaper textures.
#include "services/showcase/renderer/gpu_showcase_backend.h"

#include "services/showcase/renderer/showcase_laptop_deck.h"
#include "services/showcase/renderer/showcase_render_math.h"
#include "services/showcase/renderer/showcase_screen_material.h"
#include "services/showcase/renderer/showcase_textures.h"
#include "services/showcase/renderer/showcase_viewer.h"

#include <filament/Engine.h>
#include <filament/MaterialInstance.h>
#include <filament/Texture.h>

#include <stdexcept>

namespace vd {

// Returns a texture the caller has to keep and later pass to destroyTexture. An unreadable picture
// shows up as a null image after the conversion and throws before anything is uploaded.
filament::Texture* GpuShowcaseBackend::uploadImage(const QImage& image) {
    const QImage picture = showcaseTexturePicture(image);
    if (picture.isNull()) throw std::logic_error("Showcase image could not be read");
    return showcaseUploadTexture(viewer().engine(), picture);
}

// Takes over the texture; null switches the wallpaper off and binds the placeholder in its stead.
// The old wallpaper is destroyed only after the material and the slot have let go of it.
void GpuShowcaseBackend::setWallpaper(ShowcaseScreenSlot slot, filament::Texture* texture) {
    filament::MaterialInstance& material = _screens->of(slot == ShowcaseScreenSlot::outer);
    material.setParameter("wallpaper", texture ? texture : _screens->placeholder(), showcaseSharedSampler());
    material.setParameter("wallOn", texture ? 1.0f : 0.0f);
    filament::Texture* previous = std::exchange(slotOf(slot).wallpaper, texture);
    destroyTexture(previous);
}

// Converts both pictures off the thread, uploads both, and only then changes the material and the
// slot, so a failure up to that point leaves the screen as it was.
Task<void> GpuShowcaseBackend::setScreenTexture(QImage image, std::optional<ShowcaseIconSlots> iconSlots,
                                                ShowcaseScreenSlot slot, std::optional<QImage> wallpaper) {
    if (!_screens) throw std::logic_error("Showcase backend not started");
    Task<QImage> converting = showcaseTexturePictureOffThread(std::move(image));
    const QImage screen = co_await converting;
    std::optional<QImage> wall;
    if (wallpaper) {
        Task<QImage> convertingWall = showcaseTexturePictureOffThread(std::move(*wallpaper));
        wall = co_await convertingWall;
    }
    // Checked a second time because the backend may have been shut down while the conversions were
    // awaited.
    if (!_screens) throw std::logic_error("Showcase backend not started");
    filament::MaterialInstance& material = _screens->of(slot == ShowcaseScreenSlot::outer);
    filament::Texture* texture = uploadImage(screen);
    filament::Texture* wallTexture = nullptr;
    try {
        if (wall) wallTexture = uploadImage(*wall);
    } catch (...) {
        // If the wallpaper fails to upload, the screen texture is not yet held by any slot, so it
        // has to be freed here.
        destroyTexture(texture);
        throw;
    }
    material.setParameter("screen", texture, showcaseSharedSampler());
    setWallpaper(slot, wallTexture);
    ScreenSlotState& state = slotOf(slot);
    filament::Texture* previous = std::exchange(state.screen, texture);
    // Marks the texture as one that did not come from setScreenPixels, which will then make its
    // own texture instead of writing into this one.
    state.pixelSize.reset();
    state.iconSlots = iconSlots;
    if (slot == ShowcaseScreenSlot::main && _deck) _deck->bindScreen(texture);
    destroyTexture(previous);
    if (_lastState) applyIcon(*_lastState);
}

Task<void> GpuShowcaseBackend::setIconTexture(QImage image) {
    if (!_screens) throw std::logic_error("Showcase backend not started");
    // Read before the image is moved into the conversion. The pad is worked out from this width,
    // not from that of the bordered picture.
    const int width = image.width();
    Task<QImage> converting = showcaseTexturePictureOffThread(std::move(image), true);
    const QImage bordered = co_await converting;
    if (!_screens) throw std::logic_error("Showcase backend not started");
    filament::Texture* texture = uploadImage(bordered);
    _iconPad = showcaseIconPad(width);
    // Both screens share the one icon texture, so both materials and the deck are switched to the
    // new one before the old one is destroyed.
    for (bool outer : {false, true}) {
        filament::MaterialInstance& material = _screens->of(outer);
        material.setParameter("icon", texture, showcaseSharedSampler());
        material.setParameter("iconPad", static_cast<float>(_iconPad));
    }
    filament::Texture* previous = std::exchange(_iconTexture, texture);
    if (_deck) _deck->bindIcon(texture, _iconPad);
    destroyTexture(previous);
    if (_lastState) applyIcon(*_lastState);
}

// Shows raw pixels, such as video frames, on one screen. They come without wallpaper or icon, so
// whatever an earlier setScreenTexture left of these is switched off first.
Task<void> GpuShowcaseBackend::setScreenPixels(QByteArray rgba, int width, int height, ShowcaseScreenSlot slot) {
    if (!_screens) throw std::logic_error("Showcase backend not started");
    filament::MaterialInstance& material = _screens->of(slot == ShowcaseScreenSlot::outer);
    ScreenSlotState& state = slotOf(slot);
    if (state.wallpaper) setWallpaper(slot, nullptr);
    if (state.iconSlots) {
        state.iconSlots.reset();
        material.setParameter("iconOpacity", 0.0f);
    }
    ShowcaseViewer& v = viewer();
    // Frames of an unchanged size are written into the existing texture, with no allocation and no
    // rebinding. After a 1280 x 720 frame, another of that size lands here, while a 1920 x 1080
    // one goes on to create a new texture.
    if (state.screen && state.pixelSize == QSize(width, height)) {
        showcaseUploadInto(v.engine(), *state.screen, rgba, width, height);
        co_return;
    }
    filament::Texture* texture = showcaseUploadTexture(v.engine(), rgba, width, height);
    material.setParameter("screen", texture, showcaseSharedSampler());
    filament::Texture* previous = std::exchange(state.screen, texture);
    state.pixelSize = QSize(width, height);
    if (slot == ShowcaseScreenSlot::main && _deck) _deck->bindScreen(texture);
    destroyTexture(previous);
}

}  // namespace vd
