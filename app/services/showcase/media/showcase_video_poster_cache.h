// Small stills of screen videos (their first frame, at most 480 pixels on the longer side) with
// their durations, for media wells and recent-media rows; the 24 most recently asked are kept.
#pragma once

#include "framework/async/task.h"
#include "services/showcase/media/native_video_decoder.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct ShowcaseVideoPoster {
    std::optional<QImage> image{};
    std::optional<int64_t> durationMs{};
};

// The first frame and duration of a video; the empty poster when decoding is unavailable or the
// video cannot be read. The reader is always closed.
Task<ShowcaseVideoPoster> showcaseLoadVideoPoster(NativeVideoDecoder decoder, std::string path,
                                                  bool decodingAvailable = true);

class ShowcaseVideoPosterCache {
  public:
    static constexpr size_t kMaxEntries = 24;
    using Loader = std::function<Task<ShowcaseVideoPoster>(std::string path)>;

    explicit ShowcaseVideoPosterCache(Loader loader) : _loader(std::move(loader)) {}

    // Loads once per path while it stays among the newest 24; asking makes it the newest.
    Task<ShowcaseVideoPoster> get(std::string path);
    void clear();

    // Oldest first.
    std::vector<std::string> paths() const;

  private:
    struct Entry;
    Loader _loader;
    std::list<std::pair<std::string, std::shared_ptr<Entry>>> _entries;
};

}  // namespace vd
