/*
 * Decodes each layer's screen picture, paints the cutout over it, and keeps the pixels as a
 * texture. ensure is the fire-and-forget way in and decode the awaitable one; both consult
 * isCurrent before starting work. A finished decode is stored only if the layer's entry still has
 * the generation it began with, and listeners are then told.
 */
#include "engine/render3d/device/device_screen_cache.h"

#include "framework/logging/log.h"
#include "engine/image/decode/srgb_decode.h"

#include <QPainter>

namespace vd {
namespace {

// A screen is baked at most 2048 pixels a side; a larger picture gains nothing.
constexpr std::int64_t kMaxScreenPixels = std::int64_t{4096} * 4096;

TexturePtr withCutout(QImage picture, ScreenCutout cutout) {
    if (cutout != ScreenCutout::none) {
        // The fill needs a pixel format that QPainter can draw on, which an indexed image is not.
        // The picture is a by-value QImage, so painting detaches it from the decoder's copy.
        picture = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(screenCutoutPath(cutout, QRectF(0, 0, picture.width(), picture.height())), Qt::black);
    }
    return TexturePixels::fromImage(picture);
}

}  // namespace

Device3DScreenCache& Device3DScreenCache::instance() {
    static Device3DScreenCache cache;
    return cache;
}

bool Device3DScreenCache::isCurrent(const std::string& layerId, const SharedBytes& bytes, ScreenCutout cutout) const {
    const auto it = _entries.find(layerId);
    return it != _entries.end() && it->second.texture && it->second.source == bytes && it->second.cutout == cutout;
}

void Device3DScreenCache::ensure(const std::string& layerId, const SharedBytes& bytes, ScreenCutout cutout) {
    if (!bytes) {
        _entries.erase(layerId);
        return;
    }
    const auto it = _entries.find(layerId);
    // Tested before isCurrent, so bytes in progress or already refused do not start another
    // decode.
    if (it != _entries.end() && (it->second.decoding == bytes || it->second.failedBytes == bytes))
        return;
    if (isCurrent(layerId, bytes, cutout)) return;
    static_cast<void>(decode(layerId, bytes, cutout));
}

Task<TexturePtr> Device3DScreenCache::decode(std::string layerId, SharedBytes bytes, ScreenCutout cutout) {
    if (!bytes) co_return nullptr;
    if (isCurrent(layerId, bytes, cutout)) co_return _entries[layerId].texture;
    Entry& entry = _entries[layerId];
    // The old texture, source and cutout stay until the new picture lands, so texture() has
    // something to show meanwhile.
    entry.decoding = bytes;
    const uint64_t generation = entry.generation = ++_generations;
    TexturePtr texture;
    try {
        Task<ImagePtr> decoding = decodeImageSrgb(*bytes, DecodeOptions{.maxPixels = kMaxScreenPixels});
        const ImagePtr picture = co_await std::move(decoding);
        if (picture) texture = withCutout(*picture, cutout);
    } catch (const std::exception& error) {
        logWarning("[device3d]", "Device3D screen decode failed for " + layerId + ": " + error.what());
    }
    // The reference taken before the wait may be dangling by now, so the entry is found again and
    // its generation compared.
    const auto it = _entries.find(layerId);
    if (it == _entries.end() || it->second.generation != generation) co_return nullptr;
    it->second.decoding.reset();
    if (!texture) {
        // Tried again only for new bytes or after remove.
        it->second.failedBytes = bytes;
        co_return nullptr;
    }
    it->second.source = bytes;
    it->second.cutout = cutout;
    it->second.texture = texture;
    notifyListeners();
    co_return texture;
}

TexturePtr Device3DScreenCache::texture(const std::string& layerId) const {
    const auto it = _entries.find(layerId);
    return it == _entries.end() ? nullptr : it->second.texture;
}

void Device3DScreenCache::remove(const std::string& layerId) {
    _entries.erase(layerId);
}

void Device3DScreenCache::clear() {
    _entries.clear();
}

}  // namespace vd
