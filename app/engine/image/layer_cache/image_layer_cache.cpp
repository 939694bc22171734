#include "engine/image/layer_cache/image_layer_cache.h"

#include "framework/logging/log.h"

#include <algorithm>
#include <coroutine>
#include <exception>

namespace vd {

// One running decode, shared by every request for equal bytes.
struct ImageLayerCache::SharedDecode {
    QByteArray bytes;
    bool done = false;
    ImagePtr image;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;
};

class ImageLayerCache::SharedDecodeAwaiter {
  public:
    explicit SharedDecodeAwaiter(std::shared_ptr<SharedDecode> decode) : _decode(std::move(decode)) {}
    bool await_ready() const noexcept { return _decode->done; }
    void await_suspend(std::coroutine_handle<> awaiting) { _decode->waiters.push_back(awaiting); }
    ImagePtr await_resume() {
        if (_decode->error) std::rethrow_exception(_decode->error);
        return _decode->image;
    }

  private:
    std::shared_ptr<SharedDecode> _decode;
};

namespace {

std::function<void(const std::string&)>& layerInvalidator() {
    static std::function<void(const std::string&)> invalidator;
    return invalidator;
}

}  // namespace

ImageLayerCache& ImageLayerCache::instance() {
    static ImageLayerCache cache;
    return cache;
}

ImageLayerCache::ImageLayerCache(Decoder decoder)
    : _decoder(decoder ? std::move(decoder) : Decoder([](QByteArray bytes) {
          DecodeOptions options;
          options.canvasFormat = true;
          return decodeImageSrgb(std::move(bytes), options);
      })) {}

void ImageLayerCache::setLayerInvalidator(std::function<void(const std::string& layerId)> invalidator) {
    layerInvalidator() = std::move(invalidator);
}

ImagePtr ImageLayerCache::get(const std::string& layerId) const {
    const MutexLock lock(_imagesMutex);
    const auto found = _images.find(layerId);
    return found == _images.end() ? nullptr : found->second;
}

bool ImageLayerCache::contains(const std::string& layerId) const {
    const MutexLock lock(_imagesMutex);
    return _images.contains(layerId);
}

bool ImageLayerCache::holdsBytes(const std::string& layerId, const QByteArray& bytes) const {
    if (!contains(layerId)) return false;
    return std::any_of(_sourceBytes.begin(), _sourceBytes.end(),
                       [&](const auto& entry) { return entry.first == layerId && sameBytes(entry.second, bytes); });
}

std::uint64_t ImageLayerCache::bumpToken(const std::string& layerId) {
    return ++_tokens[layerId];
}

void ImageLayerCache::invalidate(const std::string& layerId) {
    if (layerInvalidator()) layerInvalidator()(layerId);
}

ImagePtr ImageLayerCache::cachedWithBytes(const QByteArray& bytes) const {
    for (const auto& [layerId, recorded] : _sourceBytes)
        if (sameBytes(recorded, bytes))
            if (ImagePtr image = get(layerId)) return image;
    return nullptr;
}

Task<void> ImageLayerCache::runSharedDecode(Decoder decoder, std::shared_ptr<SharedDecode> decode) {
    try {
        Task<ImagePtr> decoding = decoder(decode->bytes);
        decode->image = co_await decoding;
    } catch (...) {
        decode->error = std::current_exception();
    }
    decode->done = true;
    // A waiter may start further decodes when it resumes; it never sees this list again.
    const std::vector<std::coroutine_handle<>> waiters = std::move(decode->waiters);
    for (const std::coroutine_handle<> waiter : waiters) waiter.resume();
}

Task<ImagePtr> ImageLayerCache::decodeShared(QByteArray bytes) {
    if (ImagePtr cached = cachedWithBytes(bytes)) co_return cached;
    auto found = std::find_if(_inFlight.begin(), _inFlight.end(),
                              [&](const auto& decode) { return sameBytes(decode->bytes, bytes); });
    std::shared_ptr<SharedDecode> decode;
    if (found != _inFlight.end()) {
        decode = *found;
    } else {
        decode = std::make_shared<SharedDecode>();
        decode->bytes = bytes;
        _inFlight.push_back(decode);
        static_cast<void>(runSharedDecode(_decoder, decode));
    }
    const auto leaveInFlight = [this, decode] { std::erase(_inFlight, decode); };
    try {
        ImagePtr image = co_await SharedDecodeAwaiter(decode);
        leaveInFlight();
        co_return image;
    } catch (...) {
        leaveInFlight();
        throw;
    }
}

Task<ImagePtr> ImageLayerCache::decodeAndCache(std::string layerId, QByteArray bytes) {
    const std::uint64_t token = bumpToken(layerId);
    _requested.insert_or_assign(layerId, bytes);
    ImagePtr image;
    try {
        image = co_await decodeShared(bytes);
    } catch (const std::exception& error) {
        logDebug("[image]", "Failed to decode image for layer " + layerId + ": " + error.what());
        co_return nullptr;
    }
    // Overtaken by a newer request for other bytes, a put, a removal or a clear: nothing to store.
    // Overtaken by one for the very same bytes, both waited for this one decode, and this caller
    // may go on to paint before the newer one resumes: the picture is stored now.
    if (_tokens[layerId] != token) {
        const auto asked = _requested.find(layerId);
        if (asked == _requested.end() || !sameBytes(asked->second, bytes)) co_return nullptr;
    }
    _requested.erase(layerId);
    put(layerId, image);
    _sourceBytes.emplace_back(layerId, bytes);
    co_return image;
}

ImagePtr ImageLayerCache::request(const std::string& layerId, const QByteArray& bytes) {
    ImagePtr current = get(layerId);
    if (bytes.isEmpty() || holdsBytes(layerId, bytes)) return current;
    if (const auto asked = _requested.find(layerId); asked != _requested.end() && sameBytes(asked->second, bytes))
        return current;
    static_cast<void>(decodeAndCache(layerId, bytes));
    return current;
}

void ImageLayerCache::put(const std::string& layerId, ImagePtr image) {
    bumpToken(layerId);
    _requested.erase(layerId);
    std::erase_if(_sourceBytes, [&](const auto& entry) { return entry.first == layerId; });
    {
        const MutexLock lock(_imagesMutex);
        _images.insert_or_assign(layerId, std::move(image));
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
    std::erase_if(_sourceBytes, [&](const auto& entry) { return entry.first == layerId; });
    invalidate(layerId);
    notifyListeners();
}

void ImageLayerCache::clear() {
    {
        const MutexLock lock(_imagesMutex);
        _images.clear();
    }
    _sourceBytes.clear();
    _requested.clear();
    for (auto& [layerId, token] : _tokens) ++token;
    notifyListeners();
}

}  // namespace vd
