// Records product events in a bounded queue and sends them in batches to the analytics
// host. Nothing is recorded unless the user shares usage data and a project key is set;
// nothing is sent before the user's consent is settled. UI thread only.
#pragma once

#include "framework/async/task.h"
#include "framework/values/json.h"

#include <QTimer>

#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QNetworkAccessManager;

namespace vd {

class AnalyticsService {
  public:
    using Clock = std::chrono::system_clock;

    struct Inputs {
        std::string projectKey;  // empty: the service does nothing
        std::string host;        // https, or http on the loopback address
        std::function<Json()> baseProperties;
        std::function<bool()> sharingEnabled;
        // The account session store's analytics id; read once per service.
        std::function<Task<std::string>()> anonymousId;
        std::function<bool()> isConsentResolved;  // none: always settled
        std::function<Clock::time_point()> now;   // none: the system clock
        std::chrono::milliseconds requestTimeout = std::chrono::seconds(30);
    };

    static constexpr size_t queueCapacity = 500;
    static constexpr size_t sendThreshold = 20;
    static constexpr std::chrono::seconds flushInterval{15};
    static constexpr std::chrono::minutes sessionIdleLimit{30};
    static constexpr std::chrono::hours sessionLengthLimit{24};
    static constexpr int errorRepeatsSent = 3;

    explicit AnalyticsService(Inputs inputs);
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    bool isConfigured() const { return !_inputs.projectKey.empty(); }

    Task<void> capture(std::string name);
    Task<void> capture(std::string name, Json properties);
    // Completes when the send has finished or failed; a failed batch stays queued in front.
    Task<void> flush();
    void startAutoFlush();
    void dispose();
    Task<void> identify(std::string personId);
    void clearQueue() { _queue.clear(); }
    void markActivity();

    Task<void> trackError(const std::exception& error, std::string stackTrace, bool fatal = false);
    // For failures that are not C++ exceptions; errorType must be a stable name.
    Task<void> trackError(std::string errorType, std::string message, std::string stackTrace, bool fatal = false);

    Task<void> trackExportCompleted(std::string format);
    Task<void> trackExportOpened();
    Task<void> trackFeatureUsed(std::string feature, std::optional<std::string> source = std::nullopt);
    Task<void> trackCommandUsed(std::string name);
    Task<void> trackDocumentOpened(std::string source);
    Task<void> trackProjectSaved(int64_t mediaMb);
    Task<void> trackUiModeSwitched(std::string mode, std::string source);

    size_t queuedCount() const { return _queue.size(); }

  private:
    bool sharing() const { return _inputs.sharingEnabled && _inputs.sharingEnabled(); }
    Clock::time_point now() const { return _inputs.now ? _inputs.now() : Clock::now(); }
    Task<std::string> resolveAnonymousId();
    std::string sessionIdAt(Clock::time_point time);
    void trimQueue();

    Inputs _inputs;
    std::shared_ptr<QNetworkAccessManager> _network;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::deque<Json> _queue;
    std::unique_ptr<QTimer> _timer;
    std::optional<std::string> _anonymousId;
    std::optional<std::string> _personId;
    std::optional<std::string> _sessionId;
    Clock::time_point _sessionStart;
    Clock::time_point _lastActivity;
    std::map<std::string, int> _errorCounts;
};

}  // namespace vd
