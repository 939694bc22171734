/*
 * Keeps traced outlines by key and runs the traces that fill them. A request becomes a token in
 * _inFlight, or waits in _queued while its key is busy; traceAndLand copies the pixels, awaits the
 * loops and hands them to land, which stores them, tells listeners and starts the queued request.
 * Requests from other threads pass through _inbox, since the maps have no lock. renderSettled
 * opens a watch that noteNeeded fills, then waits until settleIdle finds those pairs settled
 * before it renders again.
 */
#include "engine/effects/stroke_contour/stroke_contour_cache.h"

#include "framework/async/one_shot_gate.h"
#include "framework/async/timeout.h"
#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <exception>

namespace vd {
namespace {

// Loops travel back from the worker as doubles: a count per loop, then x, y pairs.
QByteArray packLoops(const std::vector<ContourLoop>& loops) {
    // One loop of (1, 2) and (3, 4) packs as 2, 1, 2, 3, 4, which is 40 bytes; an empty loop is a
    // lone 0.
    std::vector<double> values;
    for (const ContourLoop& loop : loops) {
        values.push_back(double(loop.size()));
        for (const QPointF& p : loop) values.push_back(p.x()), values.push_back(p.y());
    }
    return QByteArray(reinterpret_cast<const char*>(values.data()), qsizetype(values.size() * sizeof(double)));
}

std::vector<ContourLoop> unpackLoops(const QByteArray& bytes) {
    std::vector<double> values(std::size_t(bytes.size()) / sizeof(double));
    std::memcpy(values.data(), bytes.constData(), values.size() * sizeof(double));
    std::vector<ContourLoop> loops;
    for (std::size_t i = 0; i < values.size();) {
        const auto count = std::size_t(values[i++]);
        ContourLoop loop;
        // The test on i keeps a count larger than the values left from reading past the end.
        for (std::size_t k = 0; k < count && i + 1 < values.size(); ++k, i += 2)
            loop.emplace_back(values[i], values[i + 1]);
        loops.push_back(std::move(loop));
    }
    return loops;
}

Task<std::vector<ContourLoop>> traceOnPool(QByteArray rgba, int width, int height) {
    Task<QByteArray> running = WorkerPool::shared().run(
        [width, height](QByteArray bytes) { return packLoops(traceAlphaContours(bytes, width, height)); },
        std::move(rgba));
    const QByteArray packed = co_await running;
    co_return unpackLoops(packed);
}

QByteArray rgbaBytes(const QImage& image) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const std::int64_t row = std::int64_t(rgba.width()) * 4;
    QByteArray out(row * rgba.height(), Qt::Uninitialized);
    // Copied row by row so the bytes come out tight at width * 4, whatever the image's stride.
    for (int y = 0; y < rgba.height(); ++y) std::memcpy(out.data() + row * y, rgba.constScanLine(y), size_t(row));
    return out;
}

}  // namespace

StrokeContourCache& StrokeContourCache::instance() {
    static StrokeContourCache cache;
    return cache;
}

std::string StrokeContourCache::keyFor(const std::string& layerId, double rasterScale) {
    const std::string edge = rasterScale == 1 ? "body" : "body@" + QString::number(rasterScale).toStdString();
    return layerId + "|" + edge + "|0";
}

bool StrokeContourCache::isFresh(const std::string& key, const std::string& signature) const {
    const auto found = _entries.find(key);
    return found != _entries.end() && found->second.signature == signature;
}

// Settled means that no trace for this signature is running or queued, not that one succeeded. A
// failed trace counts as settled too, which is how its waiters get released.
bool StrokeContourCache::isSettled(const std::string& key, const std::string& signature) const {
    if (isFresh(key, signature)) return true;
    if (const auto flight = _inFlight.find(key); flight != _inFlight.end() && flight->second->signature == signature)
        return false;
    const auto queued = _queued.find(key);
    return queued == _queued.end() || queued->second.signature != signature;
}

// False while the trace is on its way, so repeated paints ask once; true again after a failure.
bool StrokeContourCache::needsTrace(const std::string& key, const std::string& signature) const {
    return !isFresh(key, signature) && isSettled(key, signature);
}

void StrokeContourCache::request(const std::string& key, const std::string& signature, QImage silhouette) {
    Request request{signature, std::move(silhouette)};
    if (_inFlight.contains(key)) {
        // The newest request replaces the waiting one: with A in flight, B and then C leave only C
        // to be traced.
        _queued.insert_or_assign(key, std::move(request));
        return;
    }
    start(key, std::move(request));
}

void StrokeContourCache::start(const std::string& key, Request request) {
    auto token = std::make_shared<Token>(Token{request.signature});
    _inFlight[key] = token;
    // Runs by itself; it catches everything, and the token decides whether its landing counts.
    [[maybe_unused]] Task<void> running = traceAndLand(key, std::move(token), std::move(request.image));
}

// The arguments are taken by value because the coroutine's frame outlives the call in start.
Task<void> StrokeContourCache::traceAndLand(std::string key, std::shared_ptr<Token> token, QImage image) {
    std::optional<std::vector<ContourLoop>> loops;
    try {
        if (image.isNull()) throw std::runtime_error("no pixels to trace");
        const int width = image.width(), height = image.height();
        QByteArray bytes = rgbaBytes(image);
        // Lets go of the image before the wait; the trace needs only the bytes.
        image = QImage();
        Task<std::vector<ContourLoop>> tracing =
            _trace ? _trace(std::move(bytes), width, height) : traceOnPool(std::move(bytes), width, height);
        loops = co_await tracing;
    } catch (const std::exception& error) {
        logDebug("StrokeContourCache", "trace failed for " + key + ": " + error.what());
    }
    land(key, token, std::move(loops));
}

void StrokeContourCache::land(const std::string& key, const std::shared_ptr<Token>& token,
                              std::optional<std::vector<ContourLoop>> loops) {
    const auto flight = _inFlight.find(key);
    // Tokens are compared by address, not by signature: after a clear, a new request for the same
    // signature has its own token, and the older trace must not land in its place.
    if (flight != _inFlight.end() && flight->second == token) {
        _inFlight.erase(flight);
        if (loops) {
            // The path is built before the loops are moved into the entry, and the entry is stored
            // before listeners hear of it, so they find it fresh.
            QPainterPath path = contoursToPath(*loops);
            _entries.insert_or_assign(key, Entry{token->signature, std::move(path), std::move(*loops)});
            notifyListeners();
        }
        // Reached after a failed trace as well, so a failure does not strand the request behind
        // it.
        if (const auto queued = _queued.find(key); queued != _queued.end()) {
            Request next = std::move(queued->second);
            _queued.erase(queued);
            start(key, std::move(next));
        }
    }
    // Comes last, when the queued request is already in flight; between leaving _queued and start
    // it is in neither map and would pass for settled.
    settleIdle();
}

void StrokeContourCache::noteNeeded(const std::string& key, const std::string& signature) {
    if (_watches.empty() || isFresh(key, signature)) return;
    for (const auto& watch : _watches) (*watch)[key] = signature;
}

bool StrokeContourCache::postRequest(const std::string& key, const std::string& signature, QImage silhouette) {
    return _inbox.callOrKeep([this, key, signature, image = std::move(silhouette)]() mutable {
        // Checked when the call runs, not when it was posted: of two equal requests kept in the
        // inbox, the first puts the trace in flight and the second finds it there.
        if (needsTrace(key, signature)) request(key, signature, std::move(image));
        noteNeeded(key, signature);
    });
}

void StrokeContourCache::landPosted() {
    _inbox.runKept();
}

std::optional<QPainterPath> StrokeContourCache::lookup(const std::string& key) const {
    const auto found = _entries.find(key);
    if (found == _entries.end()) return std::nullopt;
    return found->second.path;
}

std::optional<std::vector<ContourLoop>> StrokeContourCache::lookupLoops(const std::string& key) const {
    const auto found = _entries.find(key);
    if (found == _entries.end()) return std::nullopt;
    return found->second.loops;
}

Task<QImage> StrokeContourCache::renderSettled(std::function<Task<QImage>()> render,
                                               std::chrono::milliseconds timeout) {
    auto watch = std::make_shared<Watch>();
    _watches.push_back(watch);
    QImage result;
    std::exception_ptr failure;
    try {
        Task<QImage> first = render();
        result = co_await first;
    } catch (...) {
        // Held rather than thrown on, so that the watch is closed before the error leaves.
        failure = std::current_exception();
    }
    // The traces its playback found missing are asked for, and noted, while the watch is open.
    landPosted();
    std::erase(_watches, watch);
    if (failure) std::rethrow_exception(failure);
    // Nothing was missing, so the first picture is already the settled one.
    if (watch->empty()) co_return result;
    result = QImage();
    // The second render follows with no watch of its own, so there are at most two renders.
    co_await withTimeout(whenPairsSettled(*watch), timeout);
    Task<QImage> second = render();
    co_return co_await second;
}

Task<void> StrokeContourCache::whenPairsSettled(Watch pairs) {
    if (std::ranges::all_of(pairs, [&](const auto& pair) { return isSettled(pair.first, pair.second); })) co_return;
    // Shared because settleIdle drops the waiter while this coroutine is still suspended on the
    // gate.
    auto gate = std::make_shared<OneShotGate>();
    _waiters.push_back(Waiter{std::move(pairs), gate});
    co_await *gate;
}

void StrokeContourCache::settleIdle() {
    std::vector<std::shared_ptr<OneShotGate>> ready;
    std::erase_if(_waiters, [&](const Waiter& waiter) {
        const bool settled =
            std::ranges::all_of(waiter.pairs, [&](const auto& pair) { return isSettled(pair.first, pair.second); });
        if (settled) ready.push_back(waiter.gate);
        return settled;
    });
    // Opened only after the erase is done, so whatever a gate resumes may add to _waiters.
    for (const auto& gate : ready) gate->open();
}

void StrokeContourCache::clear() {
    // Running traces are not stopped; with their tokens gone, land ignores their results. Every
    // waiting pair now counts as settled, so settleIdle releases the waiters.
    _entries.clear();
    _inFlight.clear();
    _queued.clear();
    settleIdle();
}

void StrokeContourCache::remove(const std::string& layerId) {
    // The bar ends the id, so removing "a" leaves the keys of "ab" alone.
    const std::string prefix = layerId + "|";
    const auto owned = [&](const auto& item) { return item.first.starts_with(prefix); };
    std::erase_if(_entries, owned);
    std::erase_if(_inFlight, owned);
    std::erase_if(_queued, owned);
    settleIdle();
}

}  // namespace vd
