/*
 * Turns a LUT id into a decoded picture and keeps each success. A caller that cannot wait uses
 * ready and requestLoad, one that can awaits ensure, and both routes end in load. That marks the
 * id as loading, decodes, stores the picture and only then notifies, so a listener that repaints
 * finds it.
 */
#include "engine/image/lut/lut_texture_cache.h"

#include "framework/logging/log.h"
#include "engine/image/lut/user_lut_library.h"
#include "engine/project_archive/archive_side_entries.h"

#include <QFile>

namespace vd {

LutTextureCache& LutTextureCache::instance() {
    static LutTextureCache cache;
    return cache;
}

void LutTextureCache::setBuiltInLuts(BuiltInLuts builtIn) {
    _builtIn = std::move(builtIn);
}

void LutTextureCache::setUserLuts(std::shared_ptr<const UserLutLibrary> library) {
    _userLuts = std::move(library);
}

ImagePtr LutTextureCache::ready(const std::string& lutId) const {
    const auto found = _ready.find(lutId);
    return found == _ready.end() ? nullptr : found->second;
}

void LutTextureCache::requestLoad(const std::string& lutId) {
    if (_ready.contains(lutId) || _loading.contains(lutId)) return;
    // Nobody awaits this task: a success is heard through the listeners, a failed decode only in
    // the log.
    static_cast<void>(load(lutId));
}

Task<ImagePtr> LutTextureCache::ensure(std::string lutId) {
    if (ImagePtr image = ready(lutId)) co_return image;
    Task<ImagePtr> loading = load(std::move(lutId));
    co_return co_await loading;
}

std::optional<QByteArray> LutTextureCache::bytesOf(const std::string& lutId) const {
    if (_builtIn)
        if (const std::optional<QString> asset = _builtIn(lutId)) {
            QFile file(*asset);
            // A built-in asset that does not open falls through to the user library instead of
            // ending the search.
            if (file.open(QIODevice::ReadOnly)) return file.readAll();
        }
    if (_userLuts)
        if (const std::optional<std::string> bytes = _userLuts->bytesFor(lutId))
            return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
    return std::nullopt;
}

Task<ImagePtr> LutTextureCache::load(std::string lutId) {
    _loading.insert(lutId);
    ImagePtr image;
    if (std::optional<QByteArray> bytes = bytesOf(lutId)) {
        // A LUT's pixels are table entries, not colours: they are never colour-converted.
        DecodeOptions options;
        options.convertToSrgb = false;
        options.maxPixels = kMaxLutPixels;
        // Whatever the decode throws, the id must not stay marked as loading, or it never loads again.
        try {
            Task<ImagePtr> decoding = decodeImageSrgb(std::move(*bytes), options);
            image = co_await decoding;
        } catch (const std::exception& error) {
            logDebug("[luts]", "LUT " + lutId + " did not decode: " + error.what());
        }
    }
    _loading.erase(lutId);
    // A failure does not notify: a listener that repaints would miss again and ask for the same
    // load again.
    if (!image) co_return nullptr;
    _ready.insert_or_assign(lutId, image);
    notifyListeners();
    co_return image;
}

}  // namespace vd
