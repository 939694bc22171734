// The decoded picture of every image layer (and the poster of every animated one), keyed by the
// layer id. Painters read it synchronously and draw nothing while a picture is missing; loaders
// ask it to decode; it notifies when a picture lands or goes. Equal bytes decode once and share
// one picture. UI thread only, except get, which painting may call from any thread.
#pragma once

#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"
#include "framework/threads/mutex.h"
#include "engine/image/decode/same_bytes.h"
#include "engine/image/decode/srgb_decode.h"

#include <QByteArray>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vd {

class ImageLayerCache : public ChangeNotifier {
  public:
    using Decoder = std::function<Task<ImagePtr>(QByteArray bytes)>;

    // The process's cache, created on first use.
    static ImageLayerCache& instance();

    // decoder: decodeImageSrgb unless given (tests give their own).
    explicit ImageLayerCache(Decoder decoder = {});

    ImagePtr get(const std::string& layerId) const;
    bool contains(const std::string& layerId) const;
    // Whether the cached picture was decoded from these bytes.
    bool holdsBytes(const std::string& layerId, const QByteArray& bytes) const;

    // Decodes the bytes for the layer and stores the picture, unless a newer request for other
    // bytes, a put, a remove or a clear came meanwhile. Answers the stored picture, or null when
    // the decode failed (logged; the layer keeps what it had) or was superseded. Of requests for
    // the same bytes, the one that resumes first stores the picture before its caller goes on;
    // the others answer null. Never throws.
    Task<ImagePtr> decodeAndCache(std::string layerId, QByteArray bytes);

    // What a painter draws now: the layer's picture, which may still be the one of earlier bytes.
    // Unless the cache holds or is decoding these bytes for the layer, starts their decode.
    ImagePtr request(const std::string& layerId, const QByteArray& bytes);

    // Stores a picture for the layer; a decode running for it will not overwrite it.
    void put(const std::string& layerId, ImagePtr image);
    void remove(const std::string& layerId);
    // Drops every picture; running decodes store nothing.
    void clear();

    // Called with the layer id whenever its picture changes, so that renderings made from the
    // old one go (the layer effect cache installs itself here).
    static void setLayerInvalidator(std::function<void(const std::string& layerId)> invalidator);

  private:
    struct SharedDecode;
    class SharedDecodeAwaiter;

    static Task<void> runSharedDecode(Decoder decoder, std::shared_ptr<SharedDecode> decode);
    std::uint64_t bumpToken(const std::string& layerId);
    Task<ImagePtr> decodeShared(QByteArray bytes);
    ImagePtr cachedWithBytes(const QByteArray& bytes) const;
    void invalidate(const std::string& layerId);

    Decoder _decoder;
    // Written on the UI thread only; the lock lets painting on other threads read it.
    mutable Mutex _imagesMutex;
    std::map<std::string, ImagePtr> _images GUARDED_BY(_imagesMutex);
    std::map<std::string, std::uint64_t> _tokens;
    // Insertion order is kept so that the oldest layer with equal bytes lends its picture.
    std::vector<std::pair<std::string, QByteArray>> _sourceBytes;
    std::vector<std::shared_ptr<SharedDecode>> _inFlight;
    // The bytes each layer's newest request is decoding.
    std::map<std::string, QByteArray> _requested;
};

}  // namespace vd
