/*
 * Gives an export its own decoders for the playing animated layers, apart from the shared playback
 * cache. prepare gathers the layers, opens their streams on a worker, fills the entry map and runs
 * the first seekTo. Later seekTo calls hand the worker a copied list of streams and frame numbers,
 * so the map itself is touched on the calling side alone, and the results are written back by
 * position. A seekTo must finish before the next one starts, since both would step the same
 * streams; dispose may come while one is waiting.
 */
#include "engine/image/animated/animated_export_frames.h"

#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"
#include "layers/group/group_layer.h"
#include "layers/image/animated_image_layer.h"
#include "engine/image/animated/animated_frame_stream.h"

namespace vd {
namespace {

// Walks the tree depth first, so layers inside groups come out in tree order. A null layer fails
// both casts and is skipped.
void collectPlaying(const std::vector<LayerPtr>& layers, std::vector<std::shared_ptr<const AnimatedImageLayer>>& out) {
    for (const LayerPtr& layer : layers) {
        if (auto animated = std::dynamic_pointer_cast<const AnimatedImageLayer>(layer); animated && animated->playing())
            out.push_back(std::move(animated));
        else if (const auto* group = dynamic_cast<const GroupLayer*>(layer.get()))
            collectPlaying(group->children(), out);
    }
}

struct Step {
    std::shared_ptr<AnimatedFrameStream> stream;
    int index = 0;
};

Executor exportWorker() {
    return workerPoolExecutor();
}

// Each decoder stepped to its frame; a frame that does not decode is none.
std::vector<ImagePtr> stepAll(const std::vector<Step>& steps) {
    // Holds one frame per step, in the same order, because seekTo matches frames to entries by
    // position; a failed step therefore adds null instead of being left out.
    std::vector<ImagePtr> frames;
    for (const Step& step : steps) {
        try {
            frames.push_back(step.stream ? step.stream->seek(step.index) : nullptr);
        } catch (const ImageDecodeError& error) {
            logFailure("AnimatedExportFrames", "a frame did not decode", error);
            frames.push_back(nullptr);
        }
    }
    return frames;
}

}  // namespace

Task<std::shared_ptr<AnimatedExportFrames>> AnimatedExportFrames::prepare(std::vector<LayerPtr> layers, double timeMs) {
    std::vector<std::shared_ptr<const AnimatedImageLayer>> playing;
    collectPlaying(layers, playing);
    // The worker gets its own copy of the layer pointers, which keeps the layers alive while their
    // bytes are read. A picture that does not open adds null, so streams[i] still belongs to
    // playing[i].
    OffThreadAwaiter<std::vector<std::shared_ptr<AnimatedFrameStream>>> opening(exportWorker(), [playing] {
        std::vector<std::shared_ptr<AnimatedFrameStream>> streams;
        for (const auto& layer : playing) {
            try {
                streams.push_back(std::make_shared<AnimatedFrameStream>(layer->animatedBytes()));
            } catch (const ImageDecodeError& error) {
                logFailure("AnimatedExportFrames", "an animated picture did not open", error);
                streams.push_back(nullptr);
            }
        }
        return streams;
    });
    std::vector<std::shared_ptr<AnimatedFrameStream>> streams = co_await opening;
    auto frames = std::make_shared<AnimatedExportFrames>();
    // Layers without a stream get no entry, so frameOf answers null for them.
    for (std::size_t i = 0; i < playing.size(); ++i)
        if (streams[i]) frames->_entries.insert_or_assign(playing[i]->id(), Entry{playing[i], streams[i], nullptr});
    co_await frames->seekTo(timeMs);
    co_return frames;
}

bool AnimatedExportFrames::anyPlaying(const std::vector<LayerPtr>& layers) {
    std::vector<std::shared_ptr<const AnimatedImageLayer>> playing;
    collectPlaying(layers, playing);
    return !playing.empty();
}

Task<bool> AnimatedExportFrames::seekTo(double timeMs) {
    if (_disposed) co_return false;
    std::vector<Step> steps;
    // The first step must run even if no index differs; after that, one changed index is enough to
    // step the whole list.
    bool moved = _first;
    for (const auto& [id, entry] : _entries) {
        steps.push_back(Step{entry.stream, entry.layer->frameAt(timeMs)});
        moved = moved || steps.back().index != entry.index;
    }
    _first = false;
    if (!moved) co_return false;
    // The copied steps share ownership of the streams, so a dispose during the wait can empty the
    // map without pulling a decoder from under the worker.
    OffThreadAwaiter<std::vector<ImagePtr>> stepping(exportWorker(), [steps] { return stepAll(steps); });
    std::vector<ImagePtr> frames = co_await stepping;
    // Checked again because dispose may have run during the wait; the map is then empty and the
    // new frames are dropped.
    if (_disposed) co_return false;
    // The map iterates in key order both times, so position i here is the entry that produced
    // steps[i]. The index is recorded even for a null frame, so a frame that failed is not tried
    // again until another one is due.
    std::size_t i = 0;
    for (auto& [id, entry] : _entries) {
        entry.index = steps[i].index;
        entry.frame = std::move(frames[i++]);
    }
    co_return true;
}

std::shared_ptr<const QImage> AnimatedExportFrames::frameOf(const std::string& layerId) const {
    if (_disposed) return nullptr;
    const auto found = _entries.find(layerId);
    return found == _entries.end() ? nullptr : found->second.frame;
}

void AnimatedExportFrames::dispose() {
    _disposed = true;
    _entries.clear();
}

}  // namespace vd
