/*
 * Keeps one decoded picture per layer and runs one decode for requests with equal bytes. A request
 * takes a token and notes the bytes and scale it wants; decodeShared then borrows a held picture,
 * joins a running decode or starts one, and the result is stored if the token still stands or the
 * newest request is served by it too. Storing, removing and clearing all raise tokens, which is
 * how a running decode learns that it was overtaken. The lock covers the pictures alone; the
 * sources, tokens and requests have none and rely on staying on one thread.
 */
#include "engine/image/layer_cache/image_layer_cache.h"

#include "engine/image/decode/picture_decode_scale.h"
#include "framework/logging/log.h"

#include <algorithm>
#include <coroutine>
#include <exception>

namespace vd {

// One running decode, shared by every request for equal bytes.
struct ImageLayerCache::SharedDecode {
    QByteArray bytes;
    double scale = 1;
    // Set once picture or error is final, so a request that joins late reads the outcome without
    // suspending.
    bool done = false;
    LayerPicture picture;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;
};

class ImageLayerCache::SharedDecodeAwaiter {
  public:
    explicit SharedDecodeAwaiter(std::shared_ptr<SharedDecode> decode) : _decode(std::move(decode)) {}
    // A finished decode has already emptied its waiters, so a handle added now would stay
    // suspended for good.
    bool await_ready() const noexcept { return _decode->done; }
    void await_suspend(std::coroutine_handle<> awaiting) { _decode->waiters.push_back(awaiting); }
    LayerPicture await_resume() {
        if (_decode->error) std::rethrow_exception(_decode->error);
        // A copy, because other waiters read the same decode after this one.
        return _decode->picture;
    }

  private:
    std::shared_ptr<SharedDecode> _decode;
};

namespace {

std::function<void(const std::string&)>& layerInvalidator() {
    static std::function<void(const std::string&)> invalidator;
    return invalidator;
}

// The stored size, read from the header only when the picture decoded smaller than it.
QSize storedSizeOf(const QByteArray& bytes, double scale, const QImage& image) {
    // At scale 1 the decoded size is the stored size, which saves reading the header. A header
    // without a usable size falls back to the decoded size, and inPicture then leaves rectangles
    // as they are.
    if (scale == 1) return image.size();
    const QSize stored = decodedSizeOf(bytes);
    return stored.isValid() && !stored.isEmpty() ? stored : image.size();
}

}  // namespace

QRectF LayerPicture::inPicture(const QRectF& storedRect) const {
    // Stored 4000x3000 and decoded 1000x750 gives factors of 0.25, so (400, 300, 800, 600) becomes
    // (100, 75, 200, 150). An empty stored size is turned away here, before it would divide by
    // zero.
    if (!image || !stored.isValid() || stored.isEmpty() || image->size() == stored) return storedRect;
    const double sx = double(image->width()) / stored.width();
    const double sy = double(image->height()) / stored.height();
    return {storedRect.x() * sx, storedRect.y() * sy, storedRect.width() * sx, storedRect.height() * sy};
}

ImageLayerCache& ImageLayerCache::instance() {
    static ImageLayerCache cache;
    return cache;
}

ImageLayerCache::ImageLayerCache(Decoder decoder)
    : _decoder(decoder ? std::move(decoder) : Decoder([](QByteArray bytes, double drawnScale) {
          DecodeOptions options;
          options.canvasFormat = true;
          options.drawnScale = drawnScale;
          return decodeImageSrgb(std::move(bytes), options);
      })) {}

void ImageLayerCache::setLayerInvalidator(std::function<void(const std::string& layerId)> invalidator) {
    layerInvalidator() = std::move(invalidator);
}

ImagePtr ImageLayerCache::get(const std::string& layerId) const {
    return picture(layerId).image;
}

LayerPicture ImageLayerCache::picture(const std::string& layerId) const {
    // Image and stored size are copied under one lock, so a reader on another thread can't pair a
    // new image with an old size.
    const MutexLock lock(_imagesMutex);
    const auto found = _images.find(layerId);
    return found == _images.end() ? LayerPicture{} : found->second;
}

bool ImageLayerCache::contains(const std::string& layerId) const {
    const MutexLock lock(_imagesMutex);
    return _images.contains(layerId);
}

bool ImageLayerCache::holdsBytes(const std::string& layerId, const QByteArray& bytes, double drawnScale) const {
    if (!contains(layerId)) return false;
    // Both sides are decode scales, so they compare directly: a source decoded at 0.5 serves a
    // request for 0.25 but not one for 1. A picture that came through put has no source and
    // answers false.
    const double scale = pictureDecodeScale(drawnScale);
    return std::any_of(_sources.begin(), _sources.end(), [&](const Source& source) {
        return source.layerId == layerId && source.scale >= scale && sameBytes(source.bytes, bytes);
    });
}

std::uint64_t ImageLayerCache::bumpToken(const std::string& layerId) {
    // Counts from 1 for a new layer. Removing a layer keeps its count, so a decode begun before
    // the removal can't match a later token.
    return ++_tokens[layerId];
}

void ImageLayerCache::invalidate(const std::string& layerId) {
    if (layerInvalidator()) layerInvalidator()(layerId);
}

LayerPicture ImageLayerCache::cachedWithBytes(const QByteArray& bytes, double scale) const {
    for (const Source& source : _sources)
        if (source.scale >= scale && sameBytes(source.bytes, bytes))
            if (LayerPicture held = picture(source.layerId); held.image) return held;
    return {};
}

Task<void> ImageLayerCache::runSharedDecode(Decoder decoder, std::shared_ptr<SharedDecode> decode) {
    try {
        Task<ImagePtr> decoding = decoder(decode->bytes, decode->scale);
        ImagePtr image = co_await decoding;
        if (image) decode->picture = LayerPicture{image, storedSizeOf(decode->bytes, decode->scale, *image)};
    } catch (...) {
        // Kept for the waiters, each of which rethrows it from its own await. A null image without
        // an exception is no error: picture just stays empty.
        decode->error = std::current_exception();
    }
    // Must come before the waiters resume.
    decode->done = true;
    // A waiter may start further decodes when it resumes; it never sees this list again.
    const std::vector<std::coroutine_handle<>> waiters = std::move(decode->waiters);
    for (const std::coroutine_handle<> waiter : waiters) waiter.resume();
}

Task<LayerPicture> ImageLayerCache::decodeShared(QByteArray bytes, double scale) {
    if (LayerPicture cached = cachedWithBytes(bytes, scale); cached.image) co_return cached;
    auto found = std::find_if(_inFlight.begin(), _inFlight.end(), [&](const auto& decode) {
        return decode->scale >= scale && sameBytes(decode->bytes, bytes);
    });
    std::shared_ptr<SharedDecode> decode;
    if (found != _inFlight.end()) {
        decode = *found;
    } else {
        decode = std::make_shared<SharedDecode>();
        decode->bytes = bytes;
        decode->scale = scale;
        // Listed before it starts, so that a request made while the decoder runs can join it.
        _inFlight.push_back(decode);
        static_cast<void>(runSharedDecode(_decoder, decode));
    }
    // Every waiter calls this when it resumes; the first takes the decode off the list and the
    // others find nothing to erase.
    const auto leaveInFlight = [this, decode] { std::erase(_inFlight, decode); };
    try {
        LayerPicture picture = co_await SharedDecodeAwaiter(decode);
        leaveInFlight();
        co_return picture;
    } catch (...) {
        leaveInFlight();
        throw;
    }
}

Task<ImagePtr> ImageLayerCache::decodeAndCache(std::string layerId, QByteArray bytes, double drawnScale) {
    const double scale = pictureDecodeScale(drawnScale);
    const std::uint64_t token = bumpToken(layerId);
    // Lets request recognise a repeat. A failed decode leaves this entry behind, so repainting the
    // same bytes doesn't start the decode again and again.
    _requested.insert_or_assign(layerId, std::pair{bytes, scale});
    LayerPicture picture;
    try {
        picture = co_await decodeShared(bytes, scale);
    } catch (const std::exception& error) {
        logDebug("[image]", "Failed to decode image for layer " + layerId + ": " + error.what());
        co_return nullptr;
    }
    // Overtaken by a newer request for other bytes, a put, a removal or a clear: nothing to store.
    // Overtaken by one for the very same bytes, both waited for this one decode, and this caller
    // may go on to paint before the newer one resumes: the picture is stored now, unless the newer
    // one asked for more pixels, whose own decode stores them.
    if (_tokens[layerId] != token) {
        // With equal bytes, a request at 0.25 overtaken by one at 1 answers null, while one at 1
        // overtaken by one at 0.25 stores its picture.
        const auto asked = _requested.find(layerId);
        if (asked == _requested.end() || !sameBytes(asked->second.first, bytes) || asked->second.second > scale)
            co_return nullptr;
    }
    ImagePtr image = picture.image;
    // Erases the layer's sources and its _requested entry, so the new source is added after it,
    // and another waiter for the same bytes finds no entry and answers null.
    store(layerId, std::move(picture));
    _sources.push_back(Source{layerId, std::move(bytes), scale});
    co_return image;
}

ImagePtr ImageLayerCache::request(const std::string& layerId, const QByteArray& bytes, double drawnScale) {
    ImagePtr current = get(layerId);
    if (bytes.isEmpty() || holdsBytes(layerId, bytes, drawnScale)) return current;
    if (const auto asked = _requested.find(layerId); asked != _requested.end() &&
                                                     asked->second.second >= pictureDecodeScale(drawnScale) &&
                                                     sameBytes(asked->second.first, bytes))
        return current;
    static_cast<void>(decodeAndCache(layerId, bytes, drawnScale));
    return current;
}

void ImageLayerCache::put(const std::string& layerId, ImagePtr image) {
    // Read before the image is moved away. Decoded and stored size are equal here, so inPicture
    // changes nothing.
    const QSize stored = image ? image->size() : QSize();
    store(layerId, LayerPicture{std::move(image), stored});
}

void ImageLayerCache::store(const std::string& layerId, LayerPicture picture) {
    // Raised first, so that a decode still running for this layer finds its token outdated. The
    // lock is released before the invalidator and listeners run, since they may read the cache,
    // which takes it again.
    bumpToken(layerId);
    _requested.erase(layerId);
    std::erase_if(_sources, [&](const Source& source) { return source.layerId == layerId; });
    {
        const MutexLock lock(_imagesMutex);
        _images.insert_or_assign(layerId, std::move(picture));
    }
    invalidate(layerId);
    notifyListeners();
}

void ImageLayerCache::remove(const std::string& layerId) {
    bumpToken(layerId);
    {
        const MutexLock lock(_imagesMutex);
        _images.erase(layerId);
    }
    _requested.erase(layerId);
    std::erase_if(_sources, [&](const Source& source) { return source.layerId == layerId; });
    invalidate(layerId);
    notifyListeners();
}

void ImageLayerCache::clear() {
    {
        const MutexLock lock(_imagesMutex);
        _images.clear();
    }
    _sources.clear();
    _requested.clear();
    // Raised rather than erased: a fresh count would start at 1 again and could match the token of
    // a decode that is still running.
    for (auto& [layerId, token] : _tokens) ++token;
    notifyListeners();
}

}  // namespace vd
