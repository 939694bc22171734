// The decoded picture of every image layer (and the poster of every animated one), keyed by the
// layer id. Painters read it synchronously and draw nothing while a picture is missing; loaders
// ask it to decode; it notifies when a picture lands or goes. Equal bytes decode once and share
// one picture. A picture drawn far smaller than it is stored decodes at the size drawn (see
// picture_decode_scale.h); a later request that draws it larger decodes it again at that size.
// UI thread only, except get and picture, which painting may call from any thread.
#pragma once

#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"
#include "framework/threads/mutex.h"
#include "engine/image/decode/same_bytes.h"
#include "engine/image/decode/srgb_decode.h"

#include <QByteArray>
#include <QRectF>
#include <QSize>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vd {

// A cached picture with the size of the picture its bytes store: larger when it decoded smaller.
struct LayerPicture {
    ImagePtr image;
    QSize stored;

    // A rectangle in stored pixels, in the decoded picture's pixels.
    QRectF inPicture(const QRectF& storedRect) const;
};

class ImageLayerCache : public ChangeNotifier {
  public:
    // drawnScale: DecodeOptions::drawnScale.
    using Decoder = std::function<Task<ImagePtr>(QByteArray bytes, double drawnScale)>;

    // The process's cache, created on first use.
    static ImageLayerCache& instance();

    // decoder: decodeImageSrgb unless given (tests give their own).
    explicit ImageLayerCache(Decoder decoder = {});

    ImagePtr get(const std::string& layerId) const;
    // The picture with its stored size, read together.
    LayerPicture picture(const std::string& layerId) const;
    bool contains(const std::string& layerId) const;
    // Whether the cached picture was decoded from these bytes, with at least the pixels drawing
    // them at drawnScale pixels per stored pixel needs.
    bool holdsBytes(const std::string& layerId, const QByteArray& bytes, double drawnScale = 1) const;

    // Decodes the bytes for the layer and stores the picture, unless a newer request for other
    // bytes, a put, a remove or a clear came meanwhile. Answers the stored picture, or null when
    // the decode failed (logged; the layer keeps what it had) or was superseded. Of requests for
    // the same bytes, the one that resumes first stores the picture before its caller goes on;
    // the others answer null. drawnScale: the most pixels per stored pixel any render draws the
    // picture at (1 or more: whole). Never throws.
    Task<ImagePtr> decodeAndCache(std::string layerId, QByteArray bytes, double drawnScale = 1);

    // What a painter draws now: the layer's picture, which may still be the one of earlier bytes.
    // Unless the cache holds or is decoding these bytes for the layer at drawnScale or more,
    // starts their decode.
    ImagePtr request(const std::string& layerId, const QByteArray& bytes, double drawnScale = 1);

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

    // The bytes a layer's picture came from and the decode scale it serves.
    struct Source {
        std::string layerId;
        QByteArray bytes;
        double scale = 1;
    };

    static Task<void> runSharedDecode(Decoder decoder, std::shared_ptr<SharedDecode> decode);
    std::uint64_t bumpToken(const std::string& layerId);
    Task<LayerPicture> decodeShared(QByteArray bytes, double scale);
    LayerPicture cachedWithBytes(const QByteArray& bytes, double scale) const;
    void store(const std::string& layerId, LayerPicture picture);
    void invalidate(const std::string& layerId);

    Decoder _decoder;
    // Written on the UI thread only; the lock lets painting on other threads read it.
    mutable Mutex _imagesMutex;
    std::map<std::string, LayerPicture> _images GUARDED_BY(_imagesMutex);
    std::map<std::string, std::uint64_t> _tokens;
    // Insertion order is kept so that the oldest layer with equal bytes lends its picture.
    std::vector<Source> _sources;
    std::vector<std::shared_ptr<SharedDecode>> _inFlight;
    // The bytes and decode scale each layer's newest request is decoding.
    std::map<std::string, std::pair<QByteArray, double>> _requested;
};

}  // namespace vd
