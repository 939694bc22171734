/*
 * Carries a bevel field from request to waiting renders. A request starts a computation or queues
 * behind the one in flight for its key; when that lands, the field is stored, listeners are told,
 * the queued request starts and waiters with nothing left under way are released. Whether a
 * landing counts depends on its token still being the one in _inFlight, so dropping a key goes
 * together with raising the token's cancel flag and settling the waiters.
 */
#include "engine/effects/bevel_field/bevel_field_cache.h"

#include "engine/effects/bevel_field/bevel_field_codec.h"
#include "framework/async/one_shot_gate.h"
#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace vd {
namespace {

Task<QByteArray> computeOnPool(QByteArray rgba, int width, int height) {
    // The cancel flag is captured on the calling thread, where the caller's WorkCancelScope is in
    // force, because the lambda body runs later on a worker.
    return WorkerPool::shared().run(
        [width, height, cancel = currentWorkCancelFlag()](QByteArray bytes) {
            if (workCancelled(cancel)) throw WorkCancelled();
            return bevelFieldRgba(bytes, width, height);
        },
        std::move(rgba));
}

// Their computations count for nothing from now on.
template <typename Flights>
void cancelFlights(const Flights& flights) {
    for (const auto& [key, token] : flights) token->cancel.cancel();
}

// The image's pixels as tightly packed premultiplied RGBA rows; empty when there are none.
QByteArray rgbaBytes(const QImage& image) {
    if (image.isNull()) return {};
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const std::int64_t row = std::int64_t(rgba.width()) * 4;
    QByteArray out(row * rgba.height(), Qt::Uninitialized);
    // Rows are copied one by one because an image's stride may be wider than its pixels.
    for (int y = 0; y < rgba.height(); ++y) std::memcpy(out.data() + row * y, rgba.constScanLine(y), size_t(row));
    return out;
}

QImage imageOf(const QByteArray& rgba, int width, int height) {
    // The size check protects the copy below from reading past the bytes: a 10 by 4 field must
    // have exactly 160.
    if (rgba.size() != std::int64_t(width) * height * 4) return {};
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull()) return image;
    const std::int64_t row = std::int64_t(width) * 4;
    for (int y = 0; y < height; ++y) std::memcpy(image.scanLine(y), rgba.constData() + row * y, size_t(row));
    return image;
}

// Awaits one noted wait and records whether it brought a value; its failure is only a flag.
Task<void> followWait(Task<void> wait, std::shared_ptr<bool> succeeded, std::shared_ptr<OneShotGate> done) {
    try {
        co_await wait;
        *succeeded = true;
    } catch (...) {
    }
    // Opened after success and failure alike, and after the flag is written, so whoever awaits the
    // gate wakes and reads the final value.
    done->open();
}

}  // namespace

BevelFieldCache& BevelFieldCache::instance() {
    static BevelFieldCache cache;
    return cache;
}

std::string BevelFieldCache::keyFor(const std::string& layerId, double rasterScale) {
    // Scales that round alike share a key: 1.001 and 1.004 both end in "@1.00", and only the
    // signature tells their fields apart.
    return layerId + "|bevel@" + QString::number(rasterScale, 'f', 2).toStdString();
}

std::optional<QImage> BevelFieldCache::lookup(const std::string& key, const std::string& signature) const {
    const auto found = _entries.find(key);
    // A list can be present but empty, because evictUntilWithinBudget may return before it removes
    // emptied lists; back() below needs an entry.
    if (found == _entries.end() || found->second.empty()) return std::nullopt;
    for (const Entry& entry : found->second)
        if (entry.signature == signature) {
            entry.used = ++_uses;
            return entry.field;
        }
    // store appends, so the last entry is the newest. Its use count rises too, which keeps a
    // fallback that is still being painted from looking idle to the eviction.
    found->second.back().used = ++_uses;
    return found->second.back().field;
}

bool BevelFieldCache::isFresh(const std::string& key, const std::string& signature) const {
    const auto found = _entries.find(key);
    return found != _entries.end() &&
           std::ranges::any_of(found->second, [&](const Entry& e) { return e.signature == signature; });
}

// Settled means that this signature is neither computing nor queued, whether it landed, failed or
// was never requested. With A in flight and B queued, both are unsettled and C is settled. A
// failed field is settled yet not fresh, so needsField answers true and a later paint may ask
// again.
bool BevelFieldCache::isSettled(const std::string& key, const std::string& signature) const {
    if (isFresh(key, signature)) return true;
    if (const auto flight = _inFlight.find(key); flight != _inFlight.end() && flight->second->signature == signature)
        return false;
    const auto queued = _queued.find(key);
    return queued == _queued.end() || queued->second.signature != signature;
}

bool BevelFieldCache::needsField(const std::string& key, const std::string& signature) const {
    return !isFresh(key, signature) && isSettled(key, signature);
}

void BevelFieldCache::request(const std::string& key, const std::string& signature, QImage paddedSilhouette) {
    Request request{signature, std::move(paddedSilhouette)};
    if (_inFlight.contains(key)) {
        // With A computing, requests for B and then C leave only C queued. B counts as settled
        // from then on, and its waiters are released at the next settleWaiters.
        _queued.insert_or_assign(key, std::move(request));
        return;
    }
    start(key, std::move(request));
}

bool BevelFieldCache::postRequest(const std::string& key, const std::string& signature, QImage paddedSilhouette) {
    return _inbox.callOrKeep([this, key, signature, image = std::move(paddedSilhouette)]() mutable {
        // The need is checked when the call runs, not when it was posted, because the field may
        // have landed or been requested in between. Several posts for the same signature thus do
        // not compute it twice.
        if (needsField(key, signature)) request(key, signature, std::move(image));
    });
}

void BevelFieldCache::landPosted() {
    _inbox.runKept();
}

void BevelFieldCache::start(const std::string& key, Request request) {
    auto token = std::make_shared<Token>(Token{request.signature});
    // The token is registered before the computation starts, because one that finishes without
    // suspending reaches land inside this call and has to find its token there.
    _inFlight[key] = token;
    // Runs by itself; it catches everything, and the token decides whether its landing counts.
    [[maybe_unused]] Task<void> running = computeAndLand(key, std::move(token), std::move(request.image));
}

Task<void> BevelFieldCache::computeAndLand(std::string key, std::shared_ptr<Token> token, QImage image) {
    std::optional<QImage> field;
    try {
        const int width = image.width(), height = image.height();
        QByteArray bytes = rgbaBytes(image);
        // The bytes are a copy of their own, so the silhouette is let go before the wait and does
        // not hold its memory throughout the computation.
        image = QImage();
        if (bytes.isEmpty()) throw std::runtime_error("no pixels");
        // The scope has to be in force before the computation is created, as computeOnPool picks
        // up the current cancel flag at that moment.
        const WorkCancelScope cancellable(token->cancel);
        Task<QByteArray> computing =
            _compute ? _compute(std::move(bytes), width, height) : computeOnPool(std::move(bytes), width, height);
        const QByteArray packed = co_await computing;
        QImage decoded = imageOf(packed, width, height);
        if (decoded.isNull()) throw std::runtime_error("the field does not match its silhouette");
        field = std::move(decoded);
    } catch (const WorkCancelled&) {
        // Its key went meanwhile: nothing is waiting for it.
    } catch (const std::exception& error) {
        logWarning("BevelFieldCache", "field failed for " + key + ": " + error.what());
    }
    // Reached after a result, a reported failure and a cancellation alike; otherwise the key would
    // stay in flight and its waiters would not wake.
    land(key, token, std::move(field));
}

void BevelFieldCache::land(const std::string& key, const std::shared_ptr<Token>& token, std::optional<QImage> field) {
    const auto flight = _inFlight.find(key);
    // The token is compared by identity, not by signature. After clear or remove, a new request
    // may have put another token under the same key, and a late landing must neither erase that
    // one nor store its own field.
    if (flight != _inFlight.end() && flight->second == token) {
        // Erased before the listeners are told, so that a repaint they set off sees this key as no
        // longer in flight.
        _inFlight.erase(flight);
        if (field) {
            store(key, Entry{token->signature, std::move(*field)});
            notifyListeners();
        }
        // The queued request gets its turn even when this computation failed.
        if (const auto queued = _queued.find(key); queued != _queued.end()) {
            Request next = std::move(queued->second);
            _queued.erase(queued);
            start(key, std::move(next));
        }
    }
    // Runs once the field is stored and the queued request has started, so waiters that depend on
    // that request are not released early.
    settleWaiters();
}

void BevelFieldCache::store(const std::string& key, Entry entry) {
    std::vector<Entry>& entries = _entries[key];
    // The key's bytes are taken off as a whole and added back after the list has changed, so
    // replaced and dropped entries need no accounting of their own.
    _bytes -= bytesOf(entries);
    // Storing B into A, B, C gives A, C, B; storing D after that drops A, the entry stored longest
    // ago.
    std::erase_if(entries, [&](const Entry& e) { return e.signature == entry.signature; });
    entry.used = ++_uses;
    entries.push_back(std::move(entry));
    while (entries.size() > kSignaturesPerKey) entries.erase(entries.begin());
    _bytes += bytesOf(entries);
    evictUntilWithinBudget(key);
}

// The least recently used fields go first; the newest field of the key just stored stays, whatever
// its size.
void BevelFieldCache::evictUntilWithinBudget(const std::string& keptKey) {
    while (_bytes > _budget) {
        std::vector<Entry>* oldestList = nullptr;
        std::vector<Entry>::iterator oldest;
        for (auto& [key, entries] : _entries)
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                // The kept key's older signatures can still go; only its last entry, the one just
                // appended, is passed over.
                if (key == keptKey && std::next(it) == entries.end()) continue;
                if (!oldestList || it->used < oldest->used) {
                    oldestList = &entries;
                    oldest = it;
                }
            }
        // Only the kept field is left, so the total may stay above the budget. Without this return
        // the loop would not end.
        if (!oldestList) return;
        // The size is read before the erase, which invalidates the iterator.
        _bytes -= oldest->field.sizeInBytes();
        oldestList->erase(oldest);
    }
    std::erase_if(_entries, [](const auto& item) { return item.second.empty(); });
}

std::int64_t BevelFieldCache::bytesOf(const std::vector<Entry>& entries) const {
    std::int64_t total = 0;
    for (const Entry& entry : entries) total += entry.field.sizeInBytes();
    return total;
}

std::shared_ptr<BevelWatch> BevelFieldCache::openWatch() {
    auto watch = std::make_shared<BevelWatch>();
    _watches.push_back(watch);
    return watch;
}

void BevelFieldCache::closeWatch(const std::shared_ptr<BevelWatch>& watch) {
    std::erase(_watches, watch);
}

void BevelFieldCache::noteNeeded(const std::string& key, const std::string& signature) {
    // An older field under the key does not count here: the need is noted until this exact
    // signature is stored.
    if (_watches.empty() || isFresh(key, signature)) return;
    for (const auto& watch : _watches) {
        auto& noted = watch->noted;
        const auto same = std::ranges::find_if(noted, [&](const auto& pair) { return pair.first == key; });
        if (same != noted.end())
            same->second = signature;
        else
            noted.emplace_back(key, signature);
    }
}

void BevelFieldCache::noteWait(const std::string& what, const std::function<Task<void>()>& operation) {
    if (_watches.empty()) return;
    BevelWatch::Wait wait{std::make_shared<OneShotGate>(), std::make_shared<bool>(false), what};
    // The coroutine holds its own shares of the flag and gate, so a watch may be closed before the
    // operation ends.
    [[maybe_unused]] Task<void> following = followWait(operation(), wait.succeeded, wait.done);
    for (const auto& watch : _watches) watch->waits.push_back(wait);
}

Task<void> BevelFieldCache::whenNotedSettled(std::vector<std::pair<std::string, std::string>> noted) {
    // Without this check a list that is already settled, or empty, would wait for a later
    // settleWaiters call that might not come.
    if (std::ranges::all_of(noted, [&](const auto& pair) { return isSettled(pair.first, pair.second); })) co_return;
    auto gate = std::make_shared<OneShotGate>();
    _waiters.push_back(Waiter{std::move(noted), gate});
    co_await *gate;
}

Task<bool> BevelFieldCache::whenWatchSettled(std::shared_ptr<BevelWatch> watch) {
    co_await whenNotedSettled(watch->noted);
    bool succeeded = false;
    // The waits are already running, so awaiting them in turn takes no longer than the slowest
    // one.
    for (const BevelWatch::Wait& wait : watch->waits) {
        co_await *wait.done;
        succeeded = succeeded || *wait.succeeded;
    }
    co_return !watch->noted.empty() || succeeded;
}

void BevelFieldCache::settleWaiters() {
    std::vector<std::shared_ptr<OneShotGate>> ready;
    std::erase_if(_waiters, [&](const Waiter& waiter) {
        const bool settled =
            std::ranges::all_of(waiter.noted, [&](const auto& pair) { return isSettled(pair.first, pair.second); });
        if (settled) ready.push_back(waiter.gate);
        return settled;
    });
    // The gates open only after the list is rebuilt, because a resumed waiter may call back into
    // the cache and add to _waiters.
    for (const auto& gate : ready) gate->open();
}

void BevelFieldCache::clear() {
    _entries.clear();
    _bytes = 0;
    // The flags are raised while the map still leads to the tokens. Once both maps are empty every
    // signature counts as settled, so settleWaiters releases all the waiters.
    cancelFlights(_inFlight);
    _inFlight.clear();
    _queued.clear();
    settleWaiters();
}

void BevelFieldCache::remove(const std::string& layerId) {
    // The separator keeps layer "a1" from also removing the keys of layer "a12".
    const std::string prefix = layerId + "|";
    const auto owned = [&](const auto& item) { return item.first.starts_with(prefix); };
    // The bytes are subtracted before the entries go, since their sizes cannot be read afterwards.
    for (const auto& item : _entries)
        if (owned(item)) _bytes -= bytesOf(item.second);
    std::erase_if(_entries, owned);
    for (const auto& flight : _inFlight)
        if (owned(flight)) flight.second->cancel.cancel();
    std::erase_if(_inFlight, owned);
    std::erase_if(_queued, owned);
    settleWaiters();
}

std::size_t BevelFieldCache::entryCount(const std::string& key) const {
    const auto found = _entries.find(key);
    return found == _entries.end() ? 0 : found->second.size();
}

}  // namespace vd
