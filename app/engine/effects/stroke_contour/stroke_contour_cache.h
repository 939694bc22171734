// The traced edges of layers' silhouettes for strokes that follow the edge: one result per edge
// key with the signature it was traced for, one trace in flight and one request queued per key.
// Traces run on the worker pool from a copy of the silhouette's bytes; a result whose token was
// dropped meanwhile counts for nothing. A settled pass renders, waits for the traces that render
// needed (at most the time-out), and renders once more. UI thread, but for postRequest.
#pragma once

#include "engine/effects/stroke_contour/alpha_contour_trace.h"
#include "framework/async/home_inbox.h"
#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"

#include <QImage>
#include <QPainterPath>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class OneShotGate;

class StrokeContourCache : public ChangeNotifier {
  public:
    // Traces RGBA bytes; the default runs traceAlphaContours on the worker pool.
    using Trace = std::function<Task<std::vector<ContourLoop>>(QByteArray rgba, int width, int height)>;

    static StrokeContourCache& instance();
    // "id|body|0", or "id|body@<scale>|0" at a raster scale other than 1.
    static std::string keyFor(const std::string& layerId, double rasterScale);

    bool isFresh(const std::string& key, const std::string& signature) const;
    bool needsTrace(const std::string& key, const std::string& signature) const;
    bool isSettled(const std::string& key, const std::string& signature) const;
    // A null image is a failed trace: the key keeps what it had.
    void request(const std::string& key, const std::string& signature, QImage silhouette);
    void noteNeeded(const std::string& key, const std::string& signature);
    // Asks for the trace when it is needed and notes it, from any thread: on the UI thread at once
    // (answering true); from a picture's playback on the UI thread's next turn of its event loop,
    // or at landPosted, whichever comes first.
    bool postRequest(const std::string& key, const std::string& signature, QImage silhouette);
    // Makes the posted requests; a settled render calls it once its playback has finished.
    void landPosted();
    // Whatever the key holds, of any signature.
    std::optional<QPainterPath> lookup(const std::string& key) const;
    std::optional<std::vector<ContourLoop>> lookupLoops(const std::string& key) const;
    bool hasPending() const { return !_inFlight.empty() || !_queued.empty(); }

    // Renders; when that render needed traces, waits for them (at most timeout) and renders again.
    Task<QImage> renderSettled(std::function<Task<QImage>()> render,
                               std::chrono::milliseconds timeout = std::chrono::milliseconds(10'000));

    void clear();
    void remove(const std::string& layerId);
    void setTraceForTesting(Trace trace) { _trace = std::move(trace); }

  private:
    using Watch = std::map<std::string, std::string>;
    struct Entry {
        std::string signature;
        QPainterPath path;
        std::vector<ContourLoop> loops;
    };
    struct Token {
        std::string signature;
    };
    struct Request {
        std::string signature;
        QImage image;
    };
    struct Waiter {
        Watch pairs;
        std::shared_ptr<OneShotGate> gate;
    };

    void start(const std::string& key, Request request);
    Task<void> traceAndLand(std::string key, std::shared_ptr<Token> token, QImage image);
    void land(const std::string& key, const std::shared_ptr<Token>& token,
              std::optional<std::vector<ContourLoop>> loops);
    Task<void> whenPairsSettled(Watch pairs);
    void settleIdle();

    std::map<std::string, Entry> _entries;
    std::map<std::string, std::shared_ptr<Token>> _inFlight;
    std::map<std::string, Request> _queued;
    std::vector<std::shared_ptr<Watch>> _watches;
    std::vector<Waiter> _waiters;
    Trace _trace;
    HomeInbox _inbox;
};

}  // namespace vd
