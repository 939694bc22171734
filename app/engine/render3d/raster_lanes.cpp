/*
 * Keeps uploads by layer id and turns each frame request into work for serial queues. The map, the
 * lanes and the plain generation belong to the calling thread; a lane's task gets copies, a shared
 * hold on the upload and the atomic generation, so it never reaches back into the object. A
 * request goes through the stale check, then the rasterizer, then the silhouette scan, and its
 * result is dropped if a shutdown raised the generation meanwhile. Lanes start on first need and
 * can start again after a shutdown.
 */
#include "engine/render3d/raster_lanes.h"

#include "framework/async/serial_queue.h"
#include "framework/logging/log.h"
#include "engine/render3d/pixel_resample.h"

#include <sched.h>

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

// Draws rows [rowStart, rowEnd) at the frame's size; catches every error and answers none.
std::optional<std::vector<uint8_t>> drawBand(const std::shared_ptr<const LaneUpload>& upload,
                                             const LaneFrameRequest& request, int width, int height, int rowStart,
                                             int rowEnd) {
    try {
        // The environment goes in as a raw pointer, which stays valid because the task calling
        // this holds the upload. Without one, the request's intensity and rotation are ignored in
        // favour of 1 and 0.
        EnvironmentMap environment(upload->environment.get(), upload->environment ? request.intensity : 1,
                                   upload->environment ? request.rotation : 0);
        const RasterRequest raster{request.camera, request.flatShade, width, height, request.screenMaterialIndex,
                                   upload->screen, rowStart, rowEnd};
        return rasterize(raster, upload->scene, environment);
    } catch (const std::exception& error) {
        logWarning("[render3d]", std::string("a lane failed to draw ") + request.layerId + ": " + error.what());
    } catch (...) {
        logWarning("[render3d]", "a lane failed to draw " + request.layerId);
    }
    return std::nullopt;
}

LaneFrame drawWhole(const std::shared_ptr<const LaneUpload>& upload, const LaneFrameRequest& request) {
    // A request of 100 × 50 with ssaa 2 is drawn at 200 × 100 and averaged down again; with ssaa 1
    // the sizes agree and the scaling step hands the pixels back as they are.
    const int width = static_cast<int>(std::round(request.width * request.ssaa));
    const int height = static_cast<int>(std::round(request.height * request.ssaa));
    std::optional<std::vector<uint8_t>> pixels = drawBand(upload, request, width, height, 0, height);
    if (!pixels) return {};
    try {
        std::vector<uint8_t> frame = downsampleRgba(std::move(*pixels), width, height, request.width, request.height);
        // Scanned after scaling, so its rows and columns are those of the frame the caller gets,
        // and before the frame is moved away.
        const auto silhouette = scanSilhouette(frame.data(), request.width, request.height);
        return {std::move(frame), silhouette};
    } catch (const std::exception& error) {
        logWarning("[render3d]", std::string("a lane failed to scale a frame: ") + error.what());
        return {};
    }
}

}  // namespace

RasterLanes& RasterLanes::instance() {
    static RasterLanes lanes;
    return lanes;
}

// Defined here, where SerialQueue is a complete type; the header only declares it, and destroying
// the unique_ptrs needs the full class.
RasterLanes::RasterLanes() = default;
RasterLanes::~RasterLanes() = default;

int RasterLanes::laneCountFor(int processors) {
    // One processor is left to the UI thread: 4 give 3 lanes, 16 still give 4, and a single one
    // gives 1 rather than 0.
    return std::clamp(processors - 1, 1, 4);
}

int RasterLanes::availableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // If the mask can't be read, the answer is 1, which leads to a single lane.
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(CPU_COUNT(&set), 1);
}

std::vector<std::pair<int, int>> RasterLanes::bandRows(int height, int laneCount) {
    // Short frames get fewer bands than lanes: 100 rows with 4 lanes give 100 / 48 = 2 bands, [0,
    // 50) and [50, 100), while 40 rows stay one band.
    const int n = std::clamp(height / 48, 1, std::max(laneCount, 1));
    std::vector<std::pair<int, int>> bands;
    // The end of one band is computed by the same formula as the start of the next, so integer
    // division leaves no gap or overlap.
    for (int i = 0; i < n; ++i) bands.emplace_back(height * i / n, height * (i + 1) / n);
    return bands;
}

void RasterLanes::ensureStarted() {
    if (!_lanes.empty()) return;
    const int count = laneCountFor(availableProcessors());
    for (int i = 0; i < count; ++i) _lanes.push_back(std::make_unique<SerialQueue>());
}

int RasterLanes::laneCount() {
    ensureStarted();
    return static_cast<int>(_lanes.size());
}

void RasterLanes::ensureUploaded(const std::string& layerId, const std::string& digest,
                                 std::shared_ptr<const LaneUpload> upload) {
    ensureStarted();
    // A new layer gets an empty entry here, and the test for a held upload below makes sure it is
    // filled whatever its digest.
    auto& held = _uploads[layerId];
    if (held.second && held.first == digest) return;
    // A frame already under way keeps the upload it started with through its own shared pointer,
    // so replacing this one does not disturb it.
    held = {digest, std::move(upload)};
}

Task<LaneFrame> RasterLanes::render(LaneFrameRequest request) {
    ensureStarted();
    const auto held = _uploads.find(request.layerId);
    if (held == _uploads.end() || request.width <= 0 || request.height <= 0) co_return LaneFrame{};
    // Taken before the first suspension: drop or ensureUploaded may change the map while this
    // coroutine waits, and the iterator must not be used after that.
    const std::shared_ptr<const LaneUpload> upload = held->second.second;
    const uint64_t generation = _generation;
    // A frame whose lanes were shut down before it began is not drawn.
    const auto stale = [live = _liveGeneration, generation] { return live->load() != generation; };
    const auto bands = bandRows(request.height, static_cast<int>(_lanes.size()));
    // Averaging down and scanning need the whole picture, so a supersampled frame is not cut up; a
    // frame of one band gains nothing from it.
    if (request.ssaa != 1 || bands.size() < 2) {
        Task<LaneFrame> drawing = _lanes.front()->run(
            [upload, request, stale] { return stale() ? LaneFrame{} : drawWhole(upload, request); });
        LaneFrame frame = co_await std::move(drawing);
        if (generation != _generation) co_return LaneFrame{};
        co_return frame;
    }
    // Started together, awaited in band order.
    std::vector<Task<std::optional<std::vector<uint8_t>>>> parts;
    for (size_t i = 0; i < bands.size(); ++i) {
        const int from = bands[i].first;
        const int to = bands[i].second;
        // There are never more bands than lanes, so the index is in range and each band gets a
        // queue to itself.
        parts.push_back(_lanes[i]->run([upload, request, from, to, stale]() -> std::optional<std::vector<uint8_t>> {
            if (stale()) return std::nullopt;
            return drawBand(upload, request, request.width, request.height, from, to);
        }));
    }
    std::vector<uint8_t> frame;
    frame.reserve(static_cast<size_t>(request.width) * request.height * 4);
    bool complete = true;
    for (auto& part : parts) {
        // Every band is awaited even after one has failed, and the rows of later bands are then
        // discarded. Appending in band order is what puts the rows in their places.
        std::optional<std::vector<uint8_t>> rows = co_await std::move(part);
        if (!rows) complete = false;
        else if (complete) frame.insert(frame.end(), rows->begin(), rows->end());
    }
    // The generation is compared again because a shutdown may have come while the bands were being
    // drawn, when the check at their start had already passed.
    if (!complete || generation != _generation) co_return LaneFrame{};
    const auto silhouette = scanSilhouette(frame.data(), request.width, request.height);
    co_return LaneFrame{std::move(frame), silhouette};
}

void RasterLanes::drop(const std::string& layerId) {
    _uploads.erase(layerId);
    if (_uploads.empty()) shutdown();
}

void RasterLanes::shutdown() {
    if (_lanes.empty() && _uploads.empty()) return;
    // Raised before the queues are retired, so that a task still waiting in one sees the new
    // number and skips its drawing.
    _liveGeneration->store(++_generation);
    _uploads.clear();
    // A queue's destructor waits for the frame it is drawing (a supersampled one takes seconds):
    // the lanes go on threads of their own, and what they answer is none (the generation).
    for (std::unique_ptr<SerialQueue>& lane : _lanes) SerialQueue::retire(std::move(lane));
    // The pointers are null after the move; emptying the list makes running() false and lets
    // ensureStarted build new lanes.
    _lanes.clear();
}

}  // namespace vd
