/*
 * Turns layer masks into RGBA images and keeps them under keys made from the layer id, a stamp and
 * the mask. getEffectiveAlpha answers at once, with an older image or null if need be, and leaves
 * the missing one to the layer's pump; decodeFor waits for it. Both meet in encodeFor: runEncode
 * gets the image from sharedImage, put stores it, then the waiters resume. Planes, images of equal
 * content and refined planes are shared to save repeated work. A wait may outlast a clear or the
 * cache itself, hence the alive tokens and generations.
 */
#include "engine/mask/layer_mask_cache.h"

#include "core/isolate/run_isolated.h"
#include "engine/image/decode/picture_decode_scale.h"
#include "engine/mask/mask_refine_service.h"
#include "framework/async/one_shot_gate.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "layers/mask/layer_mask.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <coroutine>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

namespace vd {
namespace {

std::int64_t wallClockMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Each mask byte is written to all four channels, which is white premultiplied by the mask: 128
// becomes 128, 128, 128, 128.
QByteArray packMaskRgba(const QByteArray& plane) {
    QByteArray rgba(plane.size() * 4, Qt::Uninitialized);
    const auto* in = reinterpret_cast<const std::uint8_t*>(plane.constData());
    auto* out = reinterpret_cast<std::uint8_t*>(rgba.data());
    for (qsizetype i = 0; i < plane.size(); ++i) std::memset(out + 4 * i, in[i], 4);
    return rgba;
}

// The worker takes and returns plain bytes, so the spec is streamed in and the result streamed
// out. The fields must be read in the same order and with the same types as refineByDefault writes
// them; a new field has to be added on both sides.
QByteArray refineOnWorker(QByteArray input) {
    QDataStream in(&input, QIODevice::ReadOnly);
    EffectiveMaskSpec spec;
    in >> spec.alpha >> spec.width >> spec.height >> spec.contractExpand >> spec.feather >> spec.smooth >>
        spec.isInverted >> spec.density >> spec.scale;
    const EncodedMask encoded = encodeMaskForCache(spec);
    QByteArray output;
    QDataStream out(&output, QIODevice::WriteOnly);
    out << encoded.refined << encoded.rgba;
    return output;
}

Task<EncodedMask> refineByDefault(EffectiveMaskSpec spec) {
    QByteArray input;
    QDataStream in(&input, QIODevice::WriteOnly);
    in << spec.alpha << spec.width << spec.height << spec.contractExpand << spec.feather << spec.smooth
       << spec.isInverted << spec.density << spec.scale;
    // The reply is read back below in the order the worker wrote it, refined plane first and rgba
    // second.
    QByteArray output = co_await runIsolated(&refineOnWorker, std::move(input), "mask refine");
    QDataStream out(&output, QIODevice::ReadOnly);
    EncodedMask encoded;
    out >> encoded.refined >> encoded.rgba;
    co_return encoded;
}

// The effective alpha of a plane that needs no refinement (or was refined before), packed; on a
// worker unless the plane is small.
Task<QByteArray> packEffective(QByteArray plane, bool isInverted, double density) {
    // A small plane is packed right here, where handing it to a worker would add a trip for little
    // work.
    if (plane.size() <= LayerMaskCache::kInlinePackPixels)
        co_return packMaskRgba(invertAndDensity(plane, isInverted, density));
    std::function<QByteArray(QByteArray)> packing = [isInverted, density](QByteArray input) {
        return packMaskRgba(invertAndDensity(input, isInverted, density));
    };
    co_return co_await runIsolated(std::move(packing), std::move(plane), "mask pack");
}

// Lets the ask that starts an encode return before the encode runs, also when it runs inline.
Task<void> nextTurn() {
    OffThreadAwaiter<bool> turn(postBackToCurrentThread(), [] { return true; });
    co_await turn;
}

// What a mask's effective image depends on: the plane (by its buffer, which every layer drawing one
// entry at one size shares) and the settings. Equal keys give equal images.
std::string contentKeyOf(const EffectiveMaskSpec& spec) {
    char key[192];
    // Seventeen significant digits tell any two different doubles apart, so settings that differ
    // slightly do not share a key.
    std::snprintf(key, sizeof key, "%p:%lld:%dx%d:%d:%.17g:%.17g:%d:%.17g:%.17g",
                  static_cast<const void*>(spec.alpha.constData()), static_cast<long long>(spec.alpha.size()),
                  spec.width, spec.height, spec.contractExpand, spec.feather, spec.smooth, int(spec.isInverted),
                  spec.density, spec.scale);
    return key;
}

// The image over the rgba bytes, which it keeps: no copy of them is made.
MaskImagePtr imageOver(QByteArray rgba, int width, int height) {
    // The bytes move to the heap and the image's cleanup function deletes them, so they live until
    // the last QImage sharing these pixels is gone.
    auto* held = new QByteArray(std::move(rgba));
    return std::make_shared<const QImage>(
        reinterpret_cast<const uchar*>(held->constData()), width, height, qsizetype(width) * 4,
        QImage::Format_RGBA8888_Premultiplied, [](void* bytes) { delete static_cast<QByteArray*>(bytes); }, held);
}

// The separator is checked as well, so layer "12" does not claim the keys of layer "123".
bool startsWithLayer(const std::string& key, const std::string& layerId) {
    return key.size() > layerId.size() && key.compare(0, layerId.size(), layerId) == 0 && key[layerId.size()] == '|';
}

// One pixel of slack a side absorbs rounding: a 99x50 image serves an ask for 100x51, but a 98x50
// one does not.
bool atLeast(QSize size, QSize wanted) {
    return size.width() + 1 >= wanted.width() && size.height() + 1 >= wanted.height();
}

// The size the plane is encoded at for an ask at drawnScale.
QSize sizeFor(const LayerMask& mask, double drawnScale) {
    return pictureDecodeSize(QSize(mask.width(), mask.height()), drawnScale);
}

}  // namespace

// The settings are clamped here, before they reach the refinement and the content key, so two
// out-of-range values that clamp alike also share one image.
EffectiveMaskSpec EffectiveMaskSpec::of(const LayerMask& mask) {
    EffectiveMaskSpec spec;
    spec.alpha = mask.alpha();
    spec.width = mask.width();
    spec.height = mask.height();
    spec.contractExpand = std::clamp(mask.contractExpand(), -500, 500);
    spec.feather = std::clamp(mask.feather(), 0.0, 1000.0);
    spec.smooth = std::clamp(mask.smooth(), 0.0, 100.0);
    spec.isInverted = mask.isInverted();
    spec.density = std::clamp(mask.density(), 0.0, 1.0);
    return spec;
}

// Describes the mask at a reduced size. The settings stay as they are for the full mask, and scale
// says how much smaller the plane is: a 1000x500 mask at 250x125 gets 0.5 * (0.25 + 0.25) = 0.25.
// At full size scale keeps its default.
EffectiveMaskSpec EffectiveMaskSpec::at(const LayerMask& mask, QByteArray plane, QSize size) {
    EffectiveMaskSpec spec = of(mask);
    spec.alpha = std::move(plane);
    spec.width = size.width();
    spec.height = size.height();
    if (size != QSize(mask.width(), mask.height()))
        spec.scale = 0.5 * (double(size.width()) / mask.width() + double(size.height()) / mask.height());
    return spec;
}

QByteArray invertAndDensity(const QByteArray& plane, bool isInverted, double density) {
    const int d = int(std::round(std::clamp(density, 0.0, 1.0) * 255));
    // Nothing would change, so the plane itself is returned and shares its buffer with the
    // caller's.
    if (!isInverted && d == 255) return plane;
    std::uint8_t table[256];
    for (int v = 0; v < 256; ++v) {
        const int s = isInverted ? 255 - v : v;
        // Density fades the mask towards fully visible, with the 127 rounding the division. At
        // density 0.5, d is 128, so a hidden pixel of 0 becomes 255 - 128 = 127; at density 0
        // every value becomes 255. Inversion comes first, so density acts on the inverted mask.
        table[v] = std::uint8_t(255 - ((255 - s) * d + 127) / 255);
    }
    QByteArray out(plane.size(), Qt::Uninitialized);
    const auto* in = reinterpret_cast<const std::uint8_t*>(plane.constData());
    auto* dst = reinterpret_cast<std::uint8_t*>(out.data());
    for (qsizetype i = 0; i < plane.size(); ++i) dst[i] = table[in[i]];
    return out;
}

EncodedMask encodeMaskForCache(const EffectiveMaskSpec& spec) {
    // The refined plane is returned from before inversion and density, so that a later change of
    // just those two can start from it.
    QByteArray refined = spec.needsRefinement()
                             ? MaskRefineService::apply(spec.alpha, spec.width, spec.height, spec.feather,
                                                        spec.contractExpand, spec.smooth, 50, spec.scale)
                             : spec.alpha;
    QByteArray rgba = packMaskRgba(invertAndDensity(refined, spec.isInverted, spec.density));
    return {std::move(refined), std::move(rgba)};
}

// One running encode, shared by the pump and every decodeFor of its key.
struct LayerMaskCache::SharedEncode {
    QSize size;
    // Set once the encode has ended, with either image or error filled in. A waiter that arrives
    // afterwards does not suspend.
    bool done = false;
    MaskImagePtr image;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;
};

class LayerMaskCache::SharedEncodeAwaiter {
  public:
    // The awaiter shares ownership, so the result outlives its removal from _inFlight while
    // someone still waits for it.
    explicit SharedEncodeAwaiter(std::shared_ptr<SharedEncode> encode) : _encode(std::move(encode)) {}
    bool await_ready() const noexcept { return _encode->done; }
    void await_suspend(std::coroutine_handle<> awaiting) { _encode->waiters.push_back(awaiting); }
    MaskImagePtr await_resume() {
        // A failure is thrown again in each waiter: drain swallows it, decodeFor passes it to its
        // caller.
        if (_encode->error) std::rethrow_exception(_encode->error);
        return _encode->image;
    }

  private:
    std::shared_ptr<SharedEncode> _encode;
};

namespace {

// One invalidator serves every cache in the process. Being a function-local static, it is made on
// first use, whatever the order of static initialisation.
std::function<void(const std::string&)>& layerInvalidator() {
    static std::function<void(const std::string&)> invalidator;
    return invalidator;
}

}  // namespace

void LayerMaskCache::setLayerInvalidator(std::function<void(const std::string& layerId)> invalidator) {
    layerInvalidator() = std::move(invalidator);
}

LayerMaskCache& LayerMaskCache::instance() {
    static LayerMaskCache cache;
    return cache;
}

LayerMaskCache::LayerMaskCache(Clock clock, Refiner refiner, MaskPlaneCache::Maker planeMaker)
    : _clock(clock ? std::move(clock) : Clock(&wallClockMicros)),
      _refiner(refiner ? std::move(refiner) : Refiner(&refineByDefault)),
      _planes(std::move(planeMaker)) {}

// The stamp is made on a layer's first ask and reused until an invalidation drops it, which keeps
// the layer's keys stable between paints. A 100x50 mask first seen at clock 7 gets "7_5000".
std::string LayerMaskCache::stampOf(const std::string& layerId, const LayerMask& mask) {
    auto found = _stamps.find(layerId);
    if (found == _stamps.end())
        found = _stamps
                    .emplace(layerId, std::to_string(_clock()) + "_" +
                                          std::to_string(std::int64_t(mask.width()) * mask.height()))
                    .first;
    return found->second;
}

std::string LayerMaskCache::keyOf(const std::string& layerId, const LayerMask& mask) {
    return layerId + "|" + mask.cacheKey(stampOf(layerId, mask));
}

// Compared before and after an encode to tell whether its layer was invalidated or the cache
// cleared meanwhile. The epoch is needed because clear drops the counters: "0:0" becomes "1:0",
// where the counter alone would still read 0.
std::string LayerMaskCache::generationOf(const std::string& layerId) const {
    const auto found = _generations.find(layerId);
    return std::to_string(_epoch) + ":" + std::to_string(found == _generations.end() ? 0 : found->second);
}

// Marks an entry as just used: it moves to the newest end, its time is renewed, and inside a pin
// scope it is pinned. Returns false when the key is not held.
bool LayerMaskCache::touch(const std::string& key) {
    const auto found = _entries.find(key);
    if (found == _entries.end()) return false;
    _order.splice(_order.end(), _order, found->second.second);
    found->second.first.touchedAt = _clock();
    if (_pinDepth > 0) _pinned.insert(key);
    return true;
}

bool LayerMaskCache::holdsAtLeast(const std::string& key, QSize size) const {
    const auto found = _entries.find(key);
    return found != _entries.end() && atLeast(found->second.first.image->size(), size);
}

MaskImagePtr LayerMaskCache::getEffectiveAlpha(const std::string& layerId, const LayerMask& mask, double drawnScale) {
    const std::string key = keyOf(layerId, mask);
    const QSize size = sizeFor(mask, drawnScale);
    if (holdsAtLeast(key, size) && touch(key)) {
        Entry& entry = _entries.at(key).first;
        // The time of an exact answer is kept apart from touchedAt. An image that merely stands in
        // below is touched but not marked as served, so it gains no grace in evictSuperseded.
        entry.servedAt = _clock();
        return entry.image;
    }
    request(layerId, key, mask, size);
    // Until the wanted image lands, the layer's last landed one stands in, though it may show
    // older settings or a smaller size. The result is null when there is none.
    const auto latest = _latestKey.find(layerId);
    if (latest == _latestKey.end()) return nullptr;
    if (touch(latest->second)) return _entries.at(latest->second).first.image;
    _latestKey.erase(latest);
    return nullptr;
}

// Each layer's pump remembers a single want, the newest. If B and then C are asked for while A
// encodes, C overwrites B, and just A and C are made; dragging a setting therefore does not build
// up a queue.
void LayerMaskCache::request(const std::string& layerId, const std::string& key, const LayerMask& mask, QSize size) {
    std::shared_ptr<Pump>& pump = _pumps[layerId];
    if (!pump) pump = std::make_shared<Pump>();
    if (const auto running = _inFlight.find(key); running != _inFlight.end() && atLeast(running->second->size, size)) {
        // The running encode already answers this ask, so an older want still pending is out of
        // date and is dropped.
        pump->wantKey.reset();
        pump->wantMask.reset();
        return;
    }
    pump->wantKey = key;
    pump->wantMask = mask;
    pump->wantSize = size;
    // A busy pump picks the want up itself when its encode ends; a second drain would run two
    // encodes side by side.
    if (!pump->busyKey) static_cast<void>(drain(layerId, pump));
}

Task<void> LayerMaskCache::drain(std::string layerId, std::shared_ptr<Pump> pump) {
    while (true) {
        std::optional<std::string> key = std::exchange(pump->wantKey, std::nullopt);
        std::optional<LayerMask> mask = std::exchange(pump->wantMask, std::nullopt);
        // The image may have landed by another way since it was asked for, for instance through
        // decodeFor, so the cache is checked again before encoding.
        if (!key || !mask || holdsAtLeast(*key, pump->wantSize)) co_return;
        pump->busyKey = key;
        std::shared_ptr<SharedEncode> encode = encodeFor(layerId, *key, *mask, pump->wantSize);
        try {
            co_await SharedEncodeAwaiter(encode);
        } catch (...) {
            // The layer is asked for again at its next paint.
            pump->busyKey.reset();
            co_return;
        }
        pump->busyKey.reset();
        // A clear drops the pumps, and a later ask may have registered a new one for this layer.
        // The old loop ends here so that the two do not both serve it.
        const auto registered = _pumps.find(layerId);
        if (registered == _pumps.end() || registered->second != pump) co_return;
    }
}

std::shared_ptr<LayerMaskCache::SharedEncode> LayerMaskCache::encodeFor(const std::string& layerId,
                                                                        const std::string& key, const LayerMask& mask,
                                                                        QSize size) {
    // An encode of this key that is large enough is joined; otherwise a larger one starts and
    // takes its place in _inFlight.
    if (const auto found = _inFlight.find(key); found != _inFlight.end() && atLeast(found->second->size, size))
        return found->second;
    // A smaller encode still running lands as well; put keeps the larger image.
    auto encode = std::make_shared<SharedEncode>();
    encode->size = size;
    _inFlight.insert_or_assign(key, encode);
    static_cast<void>(runEncode(layerId, key, mask, size, encode));
    return encode;
}

Task<void> LayerMaskCache::runEncode(std::string layerId, std::string key, LayerMask mask, QSize size,
                                     std::shared_ptr<SharedEncode> encode) {
    // Generation and stamp are read before the first wait, so they describe the moment of the ask
    // and not that of the landing.
    const std::string generation = generationOf(layerId);
    const std::string stamp = stampOf(layerId, mask);
    // The cache may go while an encode waits (tests make and drop caches): nothing is touched then.
    const AliveToken alive = _alive.token();
    try {
        co_await nextTurn();
        if (!alive) co_return;
        encode->image = co_await sharedImage(layerId, stamp, mask, size);
        if (!alive) co_return;
        // A larger encode of the same key may have taken this slot, and its registration has to
        // stay.
        if (const auto found = _inFlight.find(key); found != _inFlight.end() && found->second == encode)
            _inFlight.erase(found);
        // An encode that a clear or an invalidation overtook is of no use to anyone asking later.
        if (generation == generationOf(layerId)) put(key, encode->image, true, layerId);
    } catch (...) {
        if (const auto found = _inFlight.find(key); found != _inFlight.end() && found->second == encode)
            _inFlight.erase(found);
        encode->error = std::current_exception();
    }
    // The image is stored and done is set before anyone resumes, because a resumed drain looks in
    // the cache at once and may start the next encode. The list is moved out first, so resumed
    // code cannot change it during the loop.
    encode->done = true;
    const std::vector<std::coroutine_handle<>> waiters = std::move(encode->waiters);
    for (const std::coroutine_handle<> waiter : waiters) waiter.resume();
}

// An entry holds its image weakly but its plane strongly, so planes whose image nobody uses any
// more have to be dropped explicitly.
void LayerMaskCache::forgetUnusedPlanes() {
    std::erase_if(_byContent, [](const auto& held) { return held.second.image.expired(); });
}

Task<MaskImagePtr> LayerMaskCache::sharedImage(std::string layerId, std::string stamp, LayerMask mask, QSize size) {
    const AliveToken alive = _alive.token();
    // Layers drawing one entry at one size wait for one plane instead of decoding their own.
    Task<QByteArray> planing = _planes.planeFor(layerId, mask, size);
    QByteArray plane = co_await planing;
    if (!alive) co_return nullptr;
    forgetUnusedPlanes();
    EffectiveMaskSpec spec = EffectiveMaskSpec::at(mask, std::move(plane), size);
    const std::string content = contentKeyOf(spec);
    // Layers whose masks are one plane with one set of settings wait for the first one's image
    // instead of making their own.
    for (auto running = _contentRunning.find(content); running != _contentRunning.end();
         running = _contentRunning.find(content)) {
        // The gate is owned by the coroutine making the image and held weakly here, so an expired
        // one means its maker is gone. After each wait the map is searched again, since another
        // waiter may have become the maker first.
        const std::shared_ptr<OneShotGate> gate = running->second.lock();
        if (!gate) break;
        co_await *gate;
        if (!alive) co_return nullptr;
    }
    if (const auto held = _byContent.find(content); held != _byContent.end())
        if (MaskImagePtr image = held->second.image.lock()) co_return image;
    const auto gate = std::make_shared<OneShotGate>();
    _contentRunning.insert_or_assign(content, gate);
    QByteArray rgba;
    // Kept before the spec is moved away; the copy shares the buffer, so the address in the
    // content key stays the same.
    const QByteArray shown = spec.alpha;
    try {
        rgba = co_await effectiveRgba(layerId, stamp, mask, std::move(spec));
    } catch (...) {
        if (!alive) throw;
        // On failure the registration goes before the gate opens. The waiters then find neither a
        // maker nor an image, and the first to run tries for itself.
        _contentRunning.erase(content);
        gate->open();
        throw;
    }
    if (!alive) co_return nullptr;
    const MaskImagePtr image = imageOver(std::move(rgba), size.width(), size.height());
    // The plane is held beside the image so that its buffer's address names it for as long.
    _byContent[content] = ContentImage{shown, image};
    // The image is already in _byContent when the gate opens, so the waiters find it instead of
    // making another.
    _contentRunning.erase(content);
    gate->open();
    co_return image;
}

// Each road is a task of its own: packing alone, or refining first.
Task<QByteArray> LayerMaskCache::effectiveRgba(std::string layerId, std::string stamp, LayerMask mask,
                                               EffectiveMaskSpec spec) {
    // The plane is passed by value, so the returned task does not depend on this call's locals.
    if (!spec.needsRefinement()) return packEffective(spec.alpha, spec.isInverted, spec.density);
    // The size belongs to the key, because a plane refined at 250x125 cannot serve an ask at
    // 500x250.
    std::string refineKey =
        mask.refineKey(stamp) + "@" + std::to_string(spec.width) + "x" + std::to_string(spec.height);
    const auto memo = std::find_if(_memos.begin(), _memos.end(), [&](const auto& held) {
        return held.first == layerId && held.second.refineKey == refineKey;
    });
    // A change of inversion or density alone lands here and skips the costly refinement.
    if (memo != _memos.end()) return packEffective(memo->second.refined, spec.isInverted, spec.density);
    return refineAndRemember(std::move(layerId), std::move(refineKey), std::move(spec));
}

Task<QByteArray> LayerMaskCache::refineAndRemember(std::string layerId, std::string refineKey, EffectiveMaskSpec spec) {
    // The cache may go while the refinement runs (tests make and drop caches).
    const AliveToken alive = _alive.token();
    Task<EncodedMask> refining = _refiner(spec);
    EncodedMask encoded = co_await refining;
    // The image is later laid over these bytes without a copy, so a short buffer would be read
    // past its end. The error reaches everyone waiting for the encode.
    if (encoded.rgba.size() != qsizetype(std::int64_t(spec.width) * spec.height * 4))
        throw std::runtime_error("a refined mask came back with the wrong size");
    if (!alive) co_return std::move(encoded.rgba);
    remember(layerId, Memo{refineKey, std::move(encoded.refined)});
    co_return std::move(encoded.rgba);
}

// A layer keeps one refined plane, and at most two are held over all layers, the oldest going
// first; these are full planes outside the byte budget.
void LayerMaskCache::remember(const std::string& layerId, Memo memo) {
    std::erase_if(_memos, [&](const auto& held) { return held.first == layerId; });
    _memos.emplace_back(layerId, std::move(memo));
    while (_memos.size() > 2) _memos.pop_front();
}

// Stores an image as the newest entry and then tidies up. A replaced entry leaves the byte total,
// the order and the map together, so that the three stay in step.
void LayerMaskCache::put(const std::string& key, MaskImagePtr image, bool isLatest, const std::string& layerId) {
    if (const auto found = _entries.find(key); found != _entries.end()) {
        // An image encoded for a smaller ask never replaces a larger one, which serves it too.
        const QSize held = found->second.first.image->size();
        if (held != image->size() && held.width() >= image->width() && held.height() >= image->height()) return;
        _totalBytes -= found->second.first.bytes;
        _order.erase(found->second.second);
        _entries.erase(found);
    }
    const std::int64_t bytes = std::int64_t(image->width()) * image->height() * 4;
    _order.push_back(key);
    _entries.emplace(key,
                     std::make_pair(Entry{std::move(image), bytes, _clock(), std::nullopt}, std::prev(_order.end())));
    _totalBytes += bytes;
    if (_pinDepth > 0) _pinned.insert(key);
    if (isLatest) {
        _latestKey[layerId] = key;
        evictSuperseded(layerId, key);
    }
    evictToBudget();
    // The layer's invalidator runs before the listeners, so what it resets is already reset when
    // they react.
    if (isLatest && layerInvalidator()) layerInvalidator()(layerId);
    notifyListeners();
}

// Pass a copy of the key, not a reference into _order, whose node is destroyed here. The layer id
// is read back as the text before the first separator.
void LayerMaskCache::evict(const std::string& key) {
    const auto found = _entries.find(key);
    if (found == _entries.end()) return;
    _totalBytes -= found->second.first.bytes;
    _order.erase(found->second.second);
    _entries.erase(found);
    _pinned.erase(key);
    const std::string layerId = key.substr(0, key.find('|'));
    if (const auto latest = _latestKey.find(layerId); latest != _latestKey.end() && latest->second == key)
        _latestKey.erase(latest);
}

void LayerMaskCache::evictSuperseded(const std::string& layerId, const std::string& keptKey) {
    const std::int64_t now = _clock();
    // The keys are copied because evict removes nodes from _order during the walk.
    const std::vector<std::string> keys(_order.begin(), _order.end());
    for (const std::string& key : keys) {
        if (key == keptKey || !startsWithLayer(key, layerId) || _pinned.contains(key)) continue;
        const std::optional<std::int64_t> served = _entries.at(key).first.servedAt;
        // Older images of the layer go unless they were served as an exact answer less than
        // kGraceMicros ago; one that was never served goes at once.
        if (!served || now - *served >= kGraceMicros) evict(key);
    }
}

// Walks from the least recently used and stops as soon as the total fits. Pinned and recently
// touched entries are passed over, so the cache may stay above its budget for a while.
void LayerMaskCache::evictToBudget() {
    if (_totalBytes <= kByteBudget) return;
    const std::int64_t now = _clock();
    const std::vector<std::string> keys(_order.begin(), _order.end());
    for (const std::string& key : keys) {
        if (_totalBytes <= kByteBudget) return;
        if (_pinned.contains(key)) continue;
        if (now - _entries.at(key).first.touchedAt >= kGraceMicros) evict(key);
    }
}

// Does not go through the pump, so a newer ask for the layer cannot displace it. It still joins a
// running encode of the same key, and the encode's failure reaches the caller.
Task<MaskImagePtr> LayerMaskCache::decodeFor(std::string layerId, LayerMask mask, double drawnScale) {
    const std::string key = keyOf(layerId, mask);
    const QSize size = sizeFor(mask, drawnScale);
    if (holdsAtLeast(key, size) && touch(key)) {
        Entry& entry = _entries.at(key).first;
        entry.servedAt = _clock();
        co_return entry.image;
    }
    std::shared_ptr<SharedEncode> encode = encodeFor(layerId, key, mask, size);
    co_return co_await SharedEncodeAwaiter(encode);
}

void LayerMaskCache::invalidateLayer(const std::string& layerId, bool keepStaleFallback) {
    std::erase_if(_memos, [&](const auto& held) { return held.first == layerId; });
    if (keepStaleFallback) {
        _stamps.erase(layerId);
        return;
    }
    // Raising the generation keeps a running encode from storing its result; those already waiting
    // for it still receive the image.
    ++_generations[layerId];
    if (const auto pump = _pumps.find(layerId); pump != _pumps.end()) {
        pump->second->wantKey.reset();
        pump->second->wantMask.reset();
    }
    const std::vector<std::string> keys(_order.begin(), _order.end());
    bool evicted = false;
    for (const std::string& key : keys) {
        if (!startsWithLayer(key, layerId)) continue;
        evict(key);
        evicted = true;
    }
    _stamps.erase(layerId);
    _latestKey.erase(layerId);
    _planes.releaseLayer(layerId);
    forgetUnusedPlanes();
    if (evicted) notifyListeners();
}

// While a scope is open, entries touched or stored are pinned. The returned function captures the
// cache, which must outlive it, and calling it twice counts once, so nested scopes stay balanced.
std::function<void()> LayerMaskCache::beginPinScope() {
    ++_pinDepth;
    auto released = std::make_shared<bool>(false);
    return [this, released] {
        if (std::exchange(*released, true)) return;
        _pinDepth = std::max(0, _pinDepth - 1);
        // Pins are shared by all open scopes and are released when the last one closes; the
        // eviction they held back is done then.
        if (_pinDepth > 0) return;
        _pinned.clear();
        evictToBudget();
    };
}

// Running encodes are not stopped: the raised epoch keeps them from being stored, while those
// waiting still get their image. Pending wants are emptied before the pumps go, because a running
// drain holds its own reference to one.
void LayerMaskCache::clear() {
    _byContent.clear();
    _planes.clear();
    _entries.clear();
    _order.clear();
    _stamps.clear();
    _latestKey.clear();
    _pinned.clear();
    _totalBytes = 0;
    ++_epoch;
    _generations.clear();
    for (auto& [layerId, pump] : _pumps) {
        pump->wantKey.reset();
        pump->wantMask.reset();
    }
    _pumps.clear();
    _memos.clear();
    notifyListeners();
}

}  // namespace vd
