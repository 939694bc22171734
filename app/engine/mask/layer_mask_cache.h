// The process-wide cache that turns a layer's mask into an image of its effective alpha (every
// pixel white at the refined, inverted and density-scaled coverage), the form painters apply a
// mask in. A paint asks without waiting: the first ask for a new mask state starts an encode
// and answers the layer's last good image, or none; listeners hear when the image lands. Per
// layer at most one encode is awaited at a time and only the newest state asked meanwhile is
// encoded next. Refinement, and the packing of all but small masks, runs on a background worker.
// Exports wait (decodeFor) and pin the images while they flatten. UI thread.
//
// An image has the size the mask is drawn at (pictureDecodeSize of the drawn scale asked): its
// plane comes from the MaskPlaneCache at that size, decoded once however many layers draw it, and
// a refinement works on that plane with its radii scaled alike. An image at least as large as
// asked serves a smaller ask; a larger ask encodes again at its size.
#pragma once

#include "engine/mask/mask_plane_cache.h"
#include "framework/async/task.h"
#include "framework/lifetime/alive_token.h"
#include "framework/notify/change_notifier.h"
#include "layers/mask/layer_mask.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace vd {

class OneShotGate;

using MaskImagePtr = std::shared_ptr<const QImage>;

// What encoding needs of a mask, its settings clamped; safe to copy to a worker.
struct EffectiveMaskSpec {
    QByteArray alpha;
    int width = 0;
    int height = 0;
    int contractExpand = 0;
    double feather = 0;
    double smooth = 0;
    bool isInverted = false;
    double density = 1;
    // Plane pixels per stored pixel: the refinement's settings stay in stored pixels
    // (MaskRefineService::apply).
    double scale = 1;

    static EffectiveMaskSpec of(const LayerMask& mask);
    // The mask's settings for its plane at `size`.
    static EffectiveMaskSpec at(const LayerMask& mask, QByteArray plane, QSize size);
    bool needsRefinement() const { return contractExpand != 0 || feather > 0 || smooth > 0; }
};

struct EncodedMask {
    QByteArray refined;  // the refined plane
    QByteArray rgba;     // 4 bytes a pixel: the image's premultiplied white at the effective alpha
};

// Refined (or unrefined) plane to effective alpha: inversion, then density (0 shows everything).
QByteArray invertAndDensity(const QByteArray& plane, bool isInverted, double density);
EncodedMask encodeMaskForCache(const EffectiveMaskSpec& spec);

class LayerMaskCache : public ChangeNotifier {
  public:
    using Clock = std::function<std::int64_t()>;  // microseconds
    // Runs the refinement of a spec that needs it; the default runs on a background worker.
    using Refiner = std::function<Task<EncodedMask>(EffectiveMaskSpec spec)>;

    static constexpr std::int64_t kByteBudget = 201'326'592;
    static constexpr std::int64_t kGraceMicros = 500'000;
    // Masks up to this many pixels are packed into their image on the UI thread (well under a
    // millisecond); larger ones on a worker.
    static constexpr std::int64_t kInlinePackPixels = 262'144;

    static LayerMaskCache& instance();
    explicit LayerMaskCache(Clock clock = {}, Refiner refiner = {}, MaskPlaneCache::Maker planeMaker = {});

    // drawnScale: pixels drawn per stored pixel of the plane (maskDrawnScale); 1 or more asks
    // for the stored size.
    // Never waits: the image, the layer's last good image, or none.
    MaskImagePtr getEffectiveAlpha(const std::string& layerId, const LayerMask& mask, double drawnScale = 1);
    // The image once ready; an encode's failure is thrown.
    Task<MaskImagePtr> decodeFor(std::string layerId, LayerMask mask, double drawnScale = 1);
    void invalidateLayer(const std::string& layerId, bool keepStaleFallback = false);
    // Called with the layer id whenever a new latest image is stored for it, so that renderings
    // made from the old one go (the layer effect cache installs itself here).
    static void setLayerInvalidator(std::function<void(const std::string& layerId)> invalidator);
    // Keys touched or stored until the answer is called (once; later calls do nothing) survive
    // budget eviction.
    std::function<void()> beginPinScope();
    void clear();

    std::int64_t totalBytes() const { return _totalBytes; }
    std::size_t entryCount() const { return _entries.size(); }
    std::size_t planeCount() const { return _planes.planeCount(); }

  private:
    struct Entry {
        MaskImagePtr image;
        std::int64_t bytes = 0;
        std::int64_t touchedAt = 0;
        std::optional<std::int64_t> servedAt;
    };
    struct Pump {
        std::optional<std::string> busyKey;
        std::optional<std::string> wantKey;
        std::optional<LayerMask> wantMask;
        QSize wantSize;
    };
    struct Memo {
        std::string refineKey;
        QByteArray refined;
    };
    struct SharedEncode;
    class SharedEncodeAwaiter;
    // An effective image any layer with the same plane and settings may show.
    struct ContentImage {
        QByteArray plane;
        std::weak_ptr<const QImage> image;
    };

    std::string stampOf(const std::string& layerId, const LayerMask& mask);
    std::string keyOf(const std::string& layerId, const LayerMask& mask);
    std::string generationOf(const std::string& layerId) const;
    bool touch(const std::string& key);
    // Whether the key's entry is at least `size` (within a pixel, which a drawn scale's rounding
    // may move).
    bool holdsAtLeast(const std::string& key, QSize size) const;
    void request(const std::string& layerId, const std::string& key, const LayerMask& mask, QSize size);
    Task<void> drain(std::string layerId, std::shared_ptr<Pump> pump);
    std::shared_ptr<SharedEncode> encodeFor(const std::string& layerId, const std::string& key, const LayerMask& mask,
                                            QSize size);
    Task<void> runEncode(std::string layerId, std::string key, LayerMask mask, QSize size,
                         std::shared_ptr<SharedEncode> encode);
    Task<MaskImagePtr> sharedImage(std::string layerId, std::string stamp, LayerMask mask, QSize size);
    // Lets go of the planes whose images no entry or painter holds any more.
    void forgetUnusedPlanes();
    Task<QByteArray> effectiveRgba(std::string layerId, std::string stamp, LayerMask mask, EffectiveMaskSpec spec);
    Task<QByteArray> refineAndRemember(std::string layerId, std::string refineKey, EffectiveMaskSpec spec);
    void put(const std::string& key, MaskImagePtr image, bool isLatest, const std::string& layerId);
    void evict(const std::string& key);
    void evictSuperseded(const std::string& layerId, const std::string& keptKey);
    void evictToBudget();
    void remember(const std::string& layerId, Memo memo);

    Clock _clock;
    Refiner _refiner;
    std::list<std::string> _order;  // least recently used first
    std::unordered_map<std::string, std::pair<Entry, std::list<std::string>::iterator>> _entries;
    std::int64_t _totalBytes = 0;
    std::map<std::string, std::shared_ptr<SharedEncode>> _inFlight;
    std::map<std::string, std::string> _stamps;
    std::map<std::string, std::string> _latestKey;
    std::map<std::string, std::int64_t> _generations;
    std::int64_t _epoch = 0;
    std::map<std::string, std::shared_ptr<Pump>> _pumps;
    std::list<std::pair<std::string, Memo>> _memos;  // at most two, oldest first
    std::map<std::string, ContentImage> _byContent;
    std::map<std::string, std::weak_ptr<OneShotGate>> _contentRunning;
    MaskPlaneCache _planes;
    AliveFlag _alive;
    int _pinDepth = 0;
    std::set<std::string> _pinned;
};

}  // namespace vd
