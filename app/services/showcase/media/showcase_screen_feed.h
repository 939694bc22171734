// The frames of one device screen's video: keeps one clip open and asks the host for the frame at
// each time (the host decodes ahead, seeks, and reads a looping clip on into its start), answers a
// time the frame on screen still covers without asking, reopens only when the decode size
// changes, answers stale requests without decoding, and maps the timeline's time into the clip
// (loop or hold).
//
// Threads: UI thread. Requests run one after another in the order they were made.
#pragma once

#include "framework/async/task.h"
#include "services/showcase/media/native_video_decoder.h"
#include "services/showcase/timeline/showcase_screen_source.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace vd {

struct ShowcaseScreenFrame {
    // Straight RGBA rows, top first, tightly packed; shared and never written, so the same frame
    // comes back as the same bytes.
    std::shared_ptr<const EncodableBytes> rgba{};
    int width = 0;
    int height = 0;
    int64_t timeMs = 0;  // from the clip's first frame
};

// The time in the clip that the timeline's atMs shows, given the clip's duration (0: unknown).
int64_t showcaseClipTime(const VideoScreen& screen, int64_t atMs, int64_t durationMs);

class ShowcaseScreenFeed {
  public:
    explicit ShowcaseScreenFeed(NativeVideoDecoder decoder);
    ShowcaseScreenFeed(const ShowcaseScreenFeed&) = delete;
    ShowcaseScreenFeed& operator=(const ShowcaseScreenFeed&) = delete;

    // The frame shown at atMs, or none. maxEdge limits the longer side of the frame's cover crop
    // for aspect, maxPixels the decoded frame (0: no limit).
    Task<std::optional<ShowcaseScreenFrame>> videoFrameAt(VideoScreen screen, int64_t atMs, int64_t maxEdge,
                                                          int64_t maxPixels, double aspect);
    // Forgets the clip and closes its reader once the queued requests have run.
    Task<void> close();
    // Forgets the clip at once, for an owner that goes away: with no request queued the reader is
    // closed without waiting for the host, else once the queued requests have run.
    void release();

    // Tests: how many times a clip was opened.
    int opens() const;

    struct State;

  private:
    std::shared_ptr<State> _state;
};

}  // namespace vd
