/*
 * Reads a video's first frame and duration, and keeps the results by path in a list ordered by
 * last request. A miss lists its entry before loading starts, so later requests for that path wait
 * on the same gate instead of loading again. The gate opens whether the load succeeds or fails,
 * and waiters then copy the poster from the entry.
 */
#include "services/showcase/media/showcase_video_poster_cache.h"

#include "framework/async/one_shot_gate.h"
#include "framework/logging/log.h"

#include <algorithm>

namespace vd {

struct ShowcaseVideoPosterCache::Entry {
    OneShotGate done{};
    ShowcaseVideoPoster poster{};
};

Task<ShowcaseVideoPoster> showcaseLoadVideoPoster(NativeVideoDecoder decoder, std::string path,
                                                  bool decodingAvailable) {
    if (!decodingAvailable) co_return ShowcaseVideoPoster{};
    std::shared_ptr<VideoClipReader> reader;
    ShowcaseVideoPoster poster;
    std::string failure;
    try {
        Task<std::shared_ptr<VideoClipReader>> opening = decoder.open(path, 480, 0);
        reader = co_await opening;
        Task<std::optional<VideoClipFrame>> reading = reader->next();
        const std::optional<VideoClipFrame> frame = co_await reading;
        const VideoClipInfo& info = reader->info();
        poster.durationMs = info.durationMs;
        const int64_t bytes = static_cast<int64_t>(info.width) * info.height * 4;
        if (frame && info.width > 0 && info.height > 0 && static_cast<int64_t>(frame->rgba.size()) >= bytes) {
            // This QImage only borrows the frame's bytes, which go away with the try block, so the
            // copy must own its pixels.
            poster.image = QImage(reinterpret_cast<const uchar*>(frame->rgba.data()), info.width, info.height,
                                  info.width * 4, QImage::Format_RGBA8888)
                               .copy();
        }
    } catch (const std::exception& error) {
        // A catch handler cannot co_await, so the failure is carried out as text and the reader is
        // closed below.
        failure = error.what();
    }
    if (reader) {
        Task<void> closing = reader->close();
        co_await closing;
    }
    if (!failure.empty()) {
        logDebug("showcase poster", path + " could not be read (" + failure + ")");
        co_return ShowcaseVideoPoster{};
    }
    co_return poster;
}

Task<ShowcaseVideoPoster> ShowcaseVideoPosterCache::get(std::string path) {
    std::shared_ptr<Entry> entry;
    const auto found = std::find_if(_entries.begin(), _entries.end(), [&](const auto& e) { return e.first == path; });
    if (found != _entries.end()) {
        entry = found->second;
        _entries.splice(_entries.end(), _entries, found);
    } else {
        entry = std::make_shared<Entry>();
        _entries.emplace_back(path, entry);
        while (_entries.size() > kMaxEntries) _entries.pop_front();
        (void)[](Loader loader, std::string p, std::shared_ptr<Entry> e)->Task<void> {
            // Loader, path and entry are parameters because the coroutine frame keeps those;
            // captures would die with the temporary lambda.
            try {
                Task<ShowcaseVideoPoster> loading = loader(p);
                e->poster = co_await loading;
            } catch (...) {
                // A failed load stays cached as an empty poster, so it is not retried until the
                // entry is evicted or cleared.
                e->poster = {};
            }
            e->done.open();
        }
        (_loader, path, entry);
    }
    // The local reference keeps the entry alive if eviction or clear() drops it from the list
    // during the wait.
    co_await entry->done;
    co_return entry->poster;
}

void ShowcaseVideoPosterCache::clear() {
    _entries.clear();
}

std::vector<std::string> ShowcaseVideoPosterCache::paths() const {
    std::vector<std::string> out;
    for (const auto& entry : _entries) out.push_back(entry.first);
    return out;
}

}  // namespace vd
