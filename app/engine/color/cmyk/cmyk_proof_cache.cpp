#include "engine/color/cmyk/cmyk_proof_cache.h"

#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"
#include "engine/color/cmyk/cmyk_profile_library.h"
#include "engine/color/cmyk/cmyk_transform.h"
#include "engine/color/cmyk/shared_cmyk_profile_store.h"
#include "engine/color/icc/icc_profile.h"

#include <QPromise>

namespace vd {
namespace {

QImage imageOf(const QByteArray& rgba) {
    QImage image(kProofImageSide, kProofImageSide, QImage::Format_RGBA8888);
    // Copied row by row into the image's own memory, so the picture does not depend on the byte
    // array afterwards.
    for (int y = 0; y < kProofImageSide; ++y)
        std::copy_n(rgba.constData() + qsizetype{y} * kProofImageSide * 4, kProofImageSide * 4,
                    reinterpret_cast<char*>(image.scanLine(y)));
    return image;
}

}  // namespace

CmykProofCache& CmykProofCache::instance() {
    static CmykProofCache cache(SharedCmykProfileStore::instance());
    return cache;
}

CmykProofCache::Baker CmykProofCache::workerBaker() {
    return [](CmykBakeRequest request) -> Task<std::optional<CmykBakeResult>> {
        const CmykIntent intent = request.intent;
        // Only the profile bytes, the intent and the packed result cross between the threads; the
        // worker builds its own transform.
        Task<QByteArray> baking = WorkerPool::shared().run(
            [intent](QByteArray bytes) {
                return packCmykBakeResult(bakeCmykTables({bytes.toStdString(), intent}));
            },
            QByteArray::fromStdString(request.bytes));
        co_return unpackCmykBakeResult(co_await baking);
    };
}

CmykProofCache::CmykProofCache(std::shared_ptr<SharedCmykProfileStore> store, Baker baker)
    : _store(std::move(store)), _baker(baker ? std::move(baker) : workerBaker()) {
    _storeSubscription = _store->addListener([this] { onStoreChanged(); });
}

CmykProofEntryPtr CmykProofCache::get(const CmykProfileRef& ref) const {
    const Key key{ref.id, ref.intent};
    // A plain lookup: unlike ensure, it starts no bake and does not mark the entry as recently
    // used.
    for (const auto& [known, entry] : _entries)
        if (known == key) return entry;
    return nullptr;
}

void CmykProofCache::request(const CmykProfileRef& ref) {
    static_cast<void>(ensure(ref));
}

QFuture<CmykProofEntryPtr> CmykProofCache::ensure(const CmykProfileRef& ref) {
    const Key key{ref.id, ref.intent};
    for (auto it = _entries.begin(); it != _entries.end(); ++it)
        if (it->first == key) {
            // The back of the list is the most recently used entry; insert evicts from the front.
            _entries.splice(_entries.end(), _entries, it);
            return QtFuture::makeReadyFuture(_entries.back().second);
        }
    // A failed key yields null at once, without another bake, until the store changes.
    if (_failed.contains(key)) return QtFuture::makeReadyFuture(CmykProofEntryPtr());
    if (const auto it = _inFlight.find(key); it != _inFlight.end()) return it->second.future;
    auto promise = std::make_shared<QPromise<CmykProofEntryPtr>>();
    promise->start();
    const uint64_t serial = _nextSerial++;
    QFuture<CmykProofEntryPtr> pending = promise->future();
    // Registered before run is started: if run ended without suspending, it would find no entry to
    // erase, and one added afterwards would stay for good.
    _inFlight[key] = Pending{serial, pending};
    // Runs detached: the promise carries the outcome to every caller.
    static_cast<void>(run(ref, serial, promise));
    return pending;
}

Task<void> CmykProofCache::run(CmykProfileRef ref, uint64_t serial,
                               std::shared_ptr<QPromise<CmykProofEntryPtr>> promise) {
    const Key key{ref.id, ref.intent};
    const uint64_t generation = _generation;
    Task<CmykProofEntryPtr> baking = bake(ref);
    CmykProofEntryPtr entry = co_await baking;
    // A failure is remembered only if the store is still the one it was seen with; otherwise it
    // would block a profile that has since arrived.
    if (!entry && generation == _generation) _failed.insert(key);
    // After a store change the same key may belong to a newer bake. If serial 3 ends while serial
    // 4 is registered, the entry of 4 must stay.
    if (const auto it = _inFlight.find(key); it != _inFlight.end() && it->second.serial == serial)
        _inFlight.erase(it);
    // Comes after the bookkeeping, so that a caller woken by the result and asking again meets the
    // settled state.
    promise->addResult(std::move(entry));
    promise->finish();
}

Task<CmykProofEntryPtr> CmykProofCache::bake(CmykProfileRef ref) {
    try {
        // Read before the store is asked, so that a change at any point of the wait below shows.
        const uint64_t generation = _generation;
        bool usedFallback = false;
        std::optional<std::string> bytes = _store->bytesFor(ref.id);
        if (!bytes) {
            // The built-in profile stands in for one the store does not have; the entry is marked,
            // so that a store change can drop it.
            bytes = _store->bytesFor(kBuiltinCmykProfileId);
            usedFallback = true;
        }
        if (!bytes) co_return nullptr;
        Task<std::optional<CmykBakeResult>> baking = _baker({*bytes, ref.intent});
        const std::optional<CmykBakeResult> baked = co_await baking;
        if (!baked) co_return nullptr;
        // The baked result carries only pictures and a description, so the transform the entry
        // keeps is built here a second time from the same bytes.
        const std::optional<IccProfile> profile = IccProfile::parse(*bytes);
        std::optional<CmykTransform> transform = profile ? CmykTransform::create(*profile, ref.intent) : std::nullopt;
        if (!transform) co_return nullptr;
        auto entry = std::make_shared<CmykProofEntry>();
        entry->proof = imageOf(baked->buffers.proof);
        entry->gamut = imageOf(baked->buffers.gamut);
        entry->inkCmy = imageOf(baked->buffers.inkCmy);
        entry->inkK = imageOf(baked->buffers.inkK);
        entry->transform = std::make_shared<CmykTransform>(std::move(*transform));
        entry->inkColors = inkColorsOf(*entry->transform);
        entry->usedFallback = usedFallback;
        if (usedFallback && generation != _generation) {
            // The store changed while the stand-in baked: the real profile may be there now.
            request(ref);
            co_return nullptr;
        }
        insert({ref.id, ref.intent}, entry);
        co_return entry;
    } catch (const std::exception& error) {
        logDebug("CmykProofCache", "CMYK proof bake failed - " + std::string(error.what()));
        co_return nullptr;
    }
}

void CmykProofCache::insert(const Key& key, CmykProofEntryPtr entry) {
    // Removes an older entry of the same key, so that a key is held once and the new entry counts
    // as the most recent.
    std::erase_if(_entries, [&key](const auto& held) { return held.first == key; });
    _entries.emplace_back(key, std::move(entry));
    while (_entries.size() > kMaxEntries) _entries.pop_front();
    notifyListeners();
}

void CmykProofCache::onStoreChanged() {
    ++_generation;
    // The bakes themselves go on and their callers still get an answer, but a new request no
    // longer joins them.
    _inFlight.clear();
    const bool hadFailures = !_failed.empty();
    _failed.clear();
    const size_t before = _entries.size();
    std::erase_if(_entries, [](const auto& held) { return held.second->usedFallback; });
    if (hadFailures || _entries.size() != before) notifyListeners();
}

}  // namespace vd
