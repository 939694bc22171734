/*
 * Serves frames through a chain of gates: a request or close swaps its own gate in as the queue's
 * tail and runs once the gate before it opens, so one job at a time works on the reader. A request
 * also takes a generation number, and a job that finds a newer one on its turn answers from the
 * state without decoding. The job brings path, reader and decode size in line first, then reads a
 * frame if the current one does not cover the time. Jobs hold the state by shared pointer and can
 * outlast the feed.
 */
#include "services/showcase/media/showcase_screen_feed.h"

#include "framework/async/one_shot_gate.h"
#include "framework/logging/log.h"
#include "services/showcase/media/showcase_video_fit.h"

#include <string>

namespace vd {

struct ShowcaseScreenFeed::State {
    explicit State(NativeVideoDecoder d) : decoder(d) {}

    NativeVideoDecoder decoder;
    std::optional<std::string> path{};
    std::shared_ptr<VideoClipReader> reader{};
    // The decode edge the reader was opened with; a different wanted edge forces a reopen.
    int64_t openEdge = 0;
    std::optional<std::pair<int, int>> sourceSize{};  // width, height
    // The timestamp of the clip's first frame. Times in this state count from it, while the reader
    // takes and gives raw timestamps, so it is added on the way in and subtracted on the way out.
    std::optional<int64_t> baseTime{};
    std::optional<int64_t> duration{};
    std::optional<ShowcaseScreenFrame> current{};
    // The clip time at which the next frame takes over from current; none after the last frame.
    std::optional<int64_t> currentUntil{};
    // Raised by requests, close and release; a waiting job whose own number no longer matches is
    // stale.
    int64_t generation = 0;
    // The gate of the job queued last. It starts open, so the first job need not wait, and an open
    // gate here means that no job is running or waiting.
    std::shared_ptr<OneShotGate> queue = OneShotGate::opened();
    int opens = 0;
};

namespace {

using State = ShowcaseScreenFeed::State;

// Used until the source size is known, because the fitting edge cannot be worked out before a
// first open.
constexpr int64_t kFirstOpenEdge = 2048;

struct Answer {
    OneShotGate done{};
    std::optional<ShowcaseScreenFrame> frame{};
};

// Takes the reader out of the state before waiting for its close, so the state is already empty
// while this is suspended and stays so if closing throws. Path, base time, duration and source
// size survive, which lets the same clip be reopened straight at a time.
Task<void> drop(std::shared_ptr<State> s) {
    std::shared_ptr<VideoClipReader> reader = std::move(s->reader);
    s->reader.reset();
    s->current.reset();
    s->currentUntil.reset();
    if (reader) {
        Task<void> closing = reader->close();
        co_await closing;
    }
}

// The path is the request's own: a close while the old reader closes forgets the feed's.
Task<void> reopen(std::shared_ptr<State> s, std::string path, int64_t startMs, int64_t edge) {
    Task<void> dropping = drop(s);
    co_await dropping;
    // On a clip's first open the base time is unknown and counts as 0. Later, a start of 500 with
    // a base time of 40 opens at raw time 540.
    const int64_t start = startMs + s->baseTime.value_or(0);
    Task<std::shared_ptr<VideoClipReader>> opening = s->decoder.open(std::move(path), edge, start);
    std::shared_ptr<VideoClipReader> reader = co_await opening;
    ++s->opens;
    s->reader = reader;
    s->openEdge = edge;
    const VideoClipInfo& info = reader->info();
    if (info.sourceWidth > 0 && info.sourceHeight > 0) s->sourceSize = std::pair{info.sourceWidth, info.sourceHeight};
    if (info.durationMs > 0) s->duration = info.durationMs;
}

// Reads the frame on screen at clip time t (the first frame while the base time is unknown).
Task<std::optional<ShowcaseScreenFrame>> readFrame(std::shared_ptr<State> s, int64_t t, bool loop) {
    std::shared_ptr<VideoClipReader> reader = s->reader;
    if (!reader) co_return std::nullopt;
    Task<std::optional<VideoClipFrame>> reading = reader->frameAt(t + s->baseTime.value_or(0), loop);
    std::optional<VideoClipFrame> frame = co_await reading;
    if (!frame) co_return std::nullopt;
    // The first frame read fixes the base time. With timestamps 40 and then 73, the base is 40,
    // the frame's time is 0 and it stays current until 33.
    if (!s->baseTime) s->baseTime = frame->ptsMs;
    s->currentUntil.reset();
    if (frame->nextPtsMs) s->currentUntil = *frame->nextPtsMs - *s->baseTime;
    co_return ShowcaseScreenFrame{std::make_shared<const EncodableBytes>(std::move(frame->rgba)), reader->info().width,
                                  reader->info().height, frame->ptsMs - *s->baseTime};
}

// The range is half open: a frame at 33 with the next at 66 covers 33 to 65. With no next frame it
// covers all later times, and a loop that wraps to a smaller time falls outside and causes a read.
bool covers(const State& s, int64_t t) {
    return s.current && t >= s.current->timeMs && (!s.currentUntil || t < *s.currentUntil);
}

int64_t wantedEdge(const State& s, int64_t maxEdge, int64_t maxPixels, double aspect) {
    if (maxEdge > 0 && aspect > 0 && s.sourceSize) {
        return showcaseDecodeMaxEdge(maxEdge, maxPixels, s.sourceSize->first, s.sourceSize->second, aspect);
    }
    return kFirstOpenEdge;
}

Task<std::optional<ShowcaseScreenFrame>> frameAt(std::shared_ptr<State> s, VideoScreen screen, int64_t atMs,
                                                 int64_t maxEdge, int64_t maxPixels, double aspect) {
    // A different clip makes the learned duration, base time and size invalid. They are cleared
    // after the old reader is dropped and before anything is computed for the new clip.
    if (!s->path || *s->path != screen.path) {
        Task<void> dropping = drop(s);
        co_await dropping;
        s->path = screen.path;
        s->duration.reset();
        s->baseTime.reset();
        s->sourceSize.reset();
    }
    // Evaluated anew at each use, because the duration it wraps or clamps with may only become
    // known through an open further down.
    const auto clipTime = [&] { return showcaseClipTime(screen, atMs, s->duration.value_or(0)); };
    const bool loop = screen.end == ShowcaseClipEnd::loop;
    // The first open starts at 0 to learn base time, duration and source size from the clip. That
    // reader is kept only if time 0 is wanted and the fitting edge equals the one used; otherwise
    // the clip is opened again with the right values.
    if (!s->baseTime) {
        Task<void> opening = reopen(s, screen.path, 0, kFirstOpenEdge);
        co_await opening;
        Task<std::optional<ShowcaseScreenFrame>> first = readFrame(s, 0, loop);
        s->current = co_await first;
        if (!s->current) co_return std::nullopt;
        if (!(clipTime() < 1 && wantedEdge(*s, maxEdge, maxPixels, aspect) == s->openEdge)) {
            Task<void> again = reopen(s, screen.path, clipTime(), wantedEdge(*s, maxEdge, maxPixels, aspect));
            co_await again;
        }
    } else if (!(s->reader && wantedEdge(*s, maxEdge, maxPixels, aspect) == s->openEdge)) {
        // The base time is known here, so one open goes directly to the wanted time and edge.
        // Reopening also drops the current frame, so the check below leads to a fresh read.
        Task<void> again = reopen(s, screen.path, clipTime(), wantedEdge(*s, maxEdge, maxPixels, aspect));
        co_await again;
    }
    const int64_t t = clipTime();
    if (!covers(*s, t)) {
        Task<std::optional<ShowcaseScreenFrame>> reading = readFrame(s, t, loop);
        std::optional<ShowcaseScreenFrame> frame = co_await reading;
        // When the reader gives no frame, the one already on screen stays and is answered again.
        if (frame) s->current = std::move(frame);
    }
    co_return s->current;
}

Task<void> job(std::shared_ptr<State> s, std::shared_ptr<OneShotGate> previous, std::shared_ptr<OneShotGate> mine,
               std::shared_ptr<Answer> answer, int64_t g, VideoScreen screen, int64_t atMs, int64_t maxEdge,
               int64_t maxPixels, double aspect) {
    co_await *previous;
    // A job numbered 5 that gets its turn when the generation is 7 does not touch the reader. It
    // answers the current frame only if that belongs to the same path, else none.
    if (s->generation != g) {
        if (s->path && *s->path == screen.path) answer->frame = s->current;
        answer->done.open();
        mine->open();
        co_return;
    }
    // A catch handler cannot contain co_await, so the flag carries the failure out to where the
    // reader can be closed.
    bool failed = false;
    try {
        Task<std::optional<ShowcaseScreenFrame>> serving = frameAt(s, screen, atMs, maxEdge, maxPixels, aspect);
        answer->frame = co_await serving;
    } catch (const std::exception& error) {
        logDebug("ShowcaseScreenFeed", screen.path + " failed: " + error.what());
        failed = true;
    }
    if (failed) {
        try {
            // With the reader gone, the next request for this path opens the clip again.
            Task<void> dropping = drop(s);
            co_await dropping;
        } catch (...) {
        }
        answer->frame.reset();
        answer->done.open();
        // The gate has to open on failure too, or the jobs queued behind would wait forever.
        mine->open();
        co_return;
    }
    answer->done.open();
    mine->open();
}

Task<void> closeJob(std::shared_ptr<State> s, std::shared_ptr<OneShotGate> previous,
                    std::shared_ptr<OneShotGate> mine) {
    co_await *previous;
    try {
        Task<void> dropping = drop(s);
        co_await dropping;
    } catch (...) {
    }
    mine->open();
}

}  // namespace

// Negative inputs count as 0. With atMs 2500, startMs 1000 and duration 3000 the sum is 3500: a
// loop gives 500, a held clip gives 2999, its last millisecond. With an unknown duration the sum
// is returned as it is.
int64_t showcaseClipTime(const VideoScreen& screen, int64_t atMs, int64_t durationMs) {
    int64_t t = std::max<int64_t>(atMs, 0) + std::max<int64_t>(screen.startMs, 0);
    if (durationMs > 0) {
        if (screen.end == ShowcaseClipEnd::loop) {
            t %= durationMs;
        } else if (t >= durationMs) {
            t = durationMs - 1;
        }
    }
    return t;
}

void ShowcaseScreenFeed::release() {
    std::shared_ptr<State> s = _state;
    // A running job may be using the reader, so the closing is then queued behind it instead of
    // done here.
    if (!s->queue->isOpen()) {
        static_cast<void>(close());
        return;
    }
    ++s->generation;
    s->path.reset();
    s->current.reset();
    s->currentUntil.reset();
    if (std::shared_ptr<VideoClipReader> reader = std::move(s->reader)) reader->release();
}

ShowcaseScreenFeed::ShowcaseScreenFeed(NativeVideoDecoder decoder) : _state(std::make_shared<State>(decoder)) {}

int ShowcaseScreenFeed::opens() const {
    return _state->opens;
}

Task<std::optional<ShowcaseScreenFrame>> ShowcaseScreenFeed::videoFrameAt(VideoScreen screen, int64_t atMs,
                                                                          int64_t maxEdge, int64_t maxPixels,
                                                                          double aspect) {
    std::shared_ptr<State> s = _state;
    const int64_t g = ++s->generation;
    auto answer = std::make_shared<Answer>();
    auto mine = std::make_shared<OneShotGate>();
    // Done before the first wait, so the chain follows the order of the calls.
    std::shared_ptr<OneShotGate> previous = std::exchange(s->queue, mine);
    (void)job(s, previous, mine, answer, g, std::move(screen), atMs, maxEdge, maxPixels, aspect);
    co_await answer->done;
    co_return answer->frame;
}

Task<void> ShowcaseScreenFeed::close() {
    std::shared_ptr<State> s = _state;
    ++s->generation;
    // Path and generation change at once, not in turn, so requests still waiting end without
    // decoding; the reader itself is closed by the queued job.
    s->path.reset();
    auto mine = std::make_shared<OneShotGate>();
    std::shared_ptr<OneShotGate> previous = std::exchange(s->queue, mine);
    (void)closeJob(s, previous, mine);
    co_await *mine;
}

}  // namespace vd
