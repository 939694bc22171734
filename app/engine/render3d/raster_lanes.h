// The render lanes of device bakes: one to four serial queues beside the UI thread. Each layer's
// scene, screen picture and environment are handed over once as shared constant data; frames are
// asked for by layer id. A frame without supersampling is cut into row bands drawn in parallel;
// a supersampled one goes whole to the first lane, which scales it down and finds the silhouette.
// A lane catches every error and answers without bytes, so no bake waits for ever.
#pragma once

#include "framework/async/task.h"
#include "engine/render3d/camera3d.h"
#include "engine/render3d/environment_map.h"
#include "engine/render3d/software_renderer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vd {

class SerialQueue;

// What the lanes draw one layer from; shared, never changed.
struct LaneUpload {
    RenderScene scene;
    TexturePtr screen;
    EnvMapPtr environment;
};

struct LaneFrameRequest {
    std::string layerId;
    Camera3D camera;
    int width = 0;
    int height = 0;
    std::optional<int> screenMaterialIndex;
    bool flatShade = false;
    double ssaa = 1;
    double intensity = 1;
    double rotation = 0;
};

struct LaneFrame {
    std::optional<std::vector<uint8_t>> rgba;  // width × height × 4, or none on any failure
    std::optional<std::array<int, 3>> silhouette;
};

class RasterLanes {
  public:
    static RasterLanes& instance();
    RasterLanes();
    ~RasterLanes();

    // clamp(processors − 1, 1, 4).
    static int laneCountFor(int processors);
    // The processors this thread may run on (its affinity mask), at least 1.
    static int availableProcessors();
    // Row bands of at least 48 rows, one per lane, covering [0, height).
    static std::vector<std::pair<int, int>> bandRows(int height, int laneCount);

    // Records the layer's data when the digest differs from the one held (UI thread).
    void ensureUploaded(const std::string& layerId, const std::string& digest, std::shared_ptr<const LaneUpload> upload);
    // The frame; none for a layer without an upload, after a shutdown, or on any error. Resumes on
    // the calling thread.
    Task<LaneFrame> render(LaneFrameRequest request);
    // The layer's data is no longer needed; the lanes stop when no layer is left.
    void drop(const std::string& layerId);
    // Stops the lanes and forgets every upload without waiting: frames queued and not begun are
    // skipped, the one being drawn finishes on its own lane, and every frame answers none.
    void shutdown();

    int laneCount();
    bool running() const { return !_lanes.empty(); }

  private:
    void ensureStarted();

    std::vector<std::unique_ptr<SerialQueue>> _lanes;
    uint64_t _generation = 0;
    // The generation as the lanes read it: a queued frame of an older one is not drawn.
    std::shared_ptr<std::atomic<uint64_t>> _liveGeneration = std::make_shared<std::atomic<uint64_t>>(0);
    std::map<std::string, std::pair<std::string, std::shared_ptr<const LaneUpload>>> _uploads;
};

}  // namespace vd
