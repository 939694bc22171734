/*
 * Hands out mask planes through entries that can outlive their place in the map. planeFor finds or
 * starts an entry, records the layer as a holder and waits; make fills in the plane or the error,
 * marks it done and resumes the waiters. _heldBy and the entries' holders mirror each other, so
 * hold and releaseLayer change both together. An entry losing its last holder leaves the map,
 * while make and the waiters keep it alive through their own references.
 */
#include "engine/mask/mask_plane_cache.h"

#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "layers/mask/mask_codec.h"
#include "layers/mask/mask_plane_scaler.h"

#include <coroutine>
#include <cstdio>
#include <exception>
#include <set>
#include <vector>

namespace vd {
namespace {

Task<QByteArray> makeOnWorker(MaskPlaneSource source, QSize size, MaskPlaneCache::CancelFlag cancelled) {
    const Executor onWorker = workerPoolExecutor();
    OffThreadAwaiter<QByteArray> making(onWorker, [source = std::move(source), size, cancelled] {
        if (!source.encoded) return MaskPlaneScaler::scaled(source.bytes, source.stored, size).alpha;
        // Only this decode polls the flag; a shrink already started runs to its end.
        return MaskCodec::decodePng(source.bytes, size, [&cancelled] { return cancelled->load(); }).alpha;
    });
    co_return co_await making;
}

std::string keyOf(const MaskPlaneSource& source, QSize size) {
    char key[96];
    // The address stands for the content, so equal bytes in two buffers give two keys. At 100x50 a
    // 5000-byte unencoded source ends in :5000:0:100x50.
    std::snprintf(key, sizeof key, "%p:%lld:%d:%dx%d", static_cast<const void*>(source.bytes.constData()),
                  static_cast<long long>(source.bytes.size()), int(source.encoded), size.width(), size.height());
    return key;
}

}  // namespace

struct MaskPlaneCache::Entry {
    std::string key;
    // Held so that its buffer's address names no other source while the entry lives.
    QByteArray source;
    std::set<std::string> holders;
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    bool done = false;
    QByteArray plane;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;
};

class MaskPlaneCache::EntryAwaiter {
  public:
    explicit EntryAwaiter(std::shared_ptr<Entry> entry) : _entry(std::move(entry)) {}
    bool await_ready() const noexcept { return _entry->done; }
    void await_suspend(std::coroutine_handle<> awaiting) { _entry->waiters.push_back(awaiting); }
    QByteArray await_resume() {
        if (_entry->error) std::rethrow_exception(_entry->error);
        return _entry->plane;
    }

  private:
    std::shared_ptr<Entry> _entry;
};

MaskPlaneCache::MaskPlaneCache(Maker maker) : _maker(maker ? std::move(maker) : Maker(&makeOnWorker)) {}

Task<void> MaskPlaneCache::make(Maker maker, MaskPlaneSource source, QSize size, std::shared_ptr<Entry> entry) {
    // Touches the entry only, never the cache, which may go while the plane is made.
    try {
        Task<QByteArray> making = maker(std::move(source), size, entry->cancelled);
        QByteArray plane = co_await making;
        // Widened before multiplying, as a large size would overflow int. A plane for 100x50 must
        // hold 5000 bytes; another count becomes the entry's error.
        if (plane.size() != qsizetype(size.width()) * size.height())
            throw std::runtime_error("a mask plane came back with the wrong size");
        entry->plane = std::move(plane);
    } catch (...) {
        entry->error = std::current_exception();
    }
    // Set before resuming: a waiter that asks for this plane again must read it at once, since the
    // list it would join has already been taken.
    entry->done = true;
    const std::vector<std::coroutine_handle<>> waiters = std::move(entry->waiters);
    for (const std::coroutine_handle<> waiter : waiters) waiter.resume();
}

std::shared_ptr<MaskPlaneCache::Entry> MaskPlaneCache::entryFor(const MaskPlaneSource& source, QSize size) {
    const std::string key = keyOf(source, size);
    if (const auto found = _entries.find(key); found != _entries.end()) return found->second;
    auto entry = std::make_shared<Entry>();
    entry->key = key;
    entry->source = source.bytes;
    _entries.emplace(key, entry);
    static_cast<void>(make(_maker, source, size, entry));
    return entry;
}

Task<QByteArray> MaskPlaneCache::planeFor(std::string layerId, LayerMask mask, QSize size) {
    const QSize stored(mask.width(), mask.height());
    if (!mask.isEncoded() && size == stored) {
        // The mask's own plane needs no entry, so one held from an earlier ask is let go.
        releaseLayer(layerId);
        co_return mask.alpha();
    }
    const MaskPlaneSource source{mask.isEncoded() ? mask.storedPng() : mask.alpha(), mask.isEncoded(), stored};
    std::shared_ptr<Entry> entry = entryFor(source, size);
    // Held before the wait, or another layer letting go of the same plane could cancel it under
    // this one.
    hold(layerId, entry->key);
    co_return co_await EntryAwaiter(std::move(entry));
}

void MaskPlaneCache::hold(const std::string& layerId, const std::string& key) {
    // Releasing first when the key is unchanged could drop the sole holder, cancel the plane just
    // asked for and make at() throw.
    if (const auto held = _heldBy.find(layerId); held != _heldBy.end() && held->second == key) return;
    releaseLayer(layerId);
    _entries.at(key)->holders.insert(layerId);
    _heldBy[layerId] = key;
}

void MaskPlaneCache::releaseLayer(const std::string& layerId) {
    const auto held = _heldBy.find(layerId);
    if (held == _heldBy.end()) return;
    const auto entry = _entries.find(held->second);
    _heldBy.erase(held);
    if (entry == _entries.end()) return;
    entry->second->holders.erase(layerId);
    // With layers A and B on one key, A leaving only shortens the set; B leaving then cancels and
    // erases.
    if (!entry->second->holders.empty()) return;
    entry->second->cancelled->store(true);
    _entries.erase(entry);
}

void MaskPlaneCache::clear() {
    for (const auto& [key, entry] : _entries) entry->cancelled->store(true);
    _entries.clear();
    _heldBy.clear();
}

}  // namespace vd
