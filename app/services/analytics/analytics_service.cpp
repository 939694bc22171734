/*
 * Turns product events into JSON entries, holds them in memory and posts them as one batch to the
 * host's /batch/ path. The track methods shape their properties and hand them to capture, which
 * queues an entry and starts a flush once enough are waiting; a timer can flush as well. Flush
 * takes the whole queue and puts it back in front when the send fails. Coroutines that use members
 * after a wait first copy the shared _alive flag and check it on resuming, since the service may
 * be gone by then.
 */
#include "services/analytics/analytics_service.h"

#include "framework/logging/log.h"
#include "services/analytics/analytics_text.h"
#include "services/analytics/learn_event_bus.h"
#include "services/backend/http_exchange.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <nlohmann/json.hpp>

namespace vd {

namespace {

std::string isoUtc(AnalyticsService::Clock::time_point time) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
}

// Null and other non-object values become an empty object, so callers can iterate and merge
// without checking.
Json objectOr(const Json& value) {
    return value.is_object() ? value : Json::object();
}

}  // namespace

AnalyticsService::AnalyticsService(Inputs inputs)
    : _inputs(std::move(inputs)), _network(std::make_shared<QNetworkAccessManager>()) {}

// Clearing the shared flag makes suspended coroutines return before they touch destroyed members.
AnalyticsService::~AnalyticsService() {
    *_alive = false;
    dispose();
}

void AnalyticsService::dispose() {
    // Stops the periodic flush only; queued entries stay, and startAutoFlush can start a new
    // timer.
    _timer.reset();
}

void AnalyticsService::startAutoFlush() {
    if (_timer) return;
    _timer = std::make_unique<QTimer>();
    QObject::connect(_timer.get(), &QTimer::timeout, [this] { static_cast<void>(flush()); });
    _timer->start(flushInterval);
}

Task<std::string> AnalyticsService::resolveAnonymousId() {
    if (!_anonymousId) {
        auto alive = _alive;
        std::string id;
        // Without a provider the id is an empty string, which is then remembered like any other.
        if (_inputs.anonymousId) id = co_await _inputs.anonymousId();
        if (!*alive) co_return std::string();
        // Overlapping calls may each have asked the provider; the first stored answer wins, so all
        // of them return the same id.
        if (!_anonymousId) _anonymousId = std::move(id);
    }
    co_return *_anonymousId;
}

std::string AnalyticsService::sessionIdAt(Clock::time_point time) {
    // Both limits are exclusive: activity 29 minutes after the last keeps the session, at exactly
    // 30 minutes a new one starts. A session kept busy still ends 24 hours after its start.
    if (_sessionId && time - _lastActivity < sessionIdleLimit && time - _sessionStart < sessionLengthLimit) {
        _lastActivity = time;
        return *_sessionId;
    }
    _sessionId = analyticsUuidV7(time);
    _sessionStart = time;
    _lastActivity = time;
    return *_sessionId;
}

void AnalyticsService::markActivity() {
    if (isConfigured()) sessionIdAt(now());
}

// Drops the oldest entries first, so the newest ones survive a long time without a successful
// send.
void AnalyticsService::trimQueue() {
    while (_queue.size() > queueCapacity) _queue.pop_front();
}

Task<void> AnalyticsService::capture(std::string name) {
    return capture(std::move(name), Json::object());
}

Task<void> AnalyticsService::capture(std::string name, Json properties) {
    // Checked before anything is gathered, so an event that occurs while sharing is off is lost
    // rather than queued for later.
    if (!isConfigured() || !sharing()) co_return;
    auto alive = _alive;
    const std::string anonymous = co_await resolveAnonymousId();
    if (!*alive) co_return;
    // Read once after the wait, so the session decision and the entry's timestamp agree.
    const auto time = now();

    const Json base = _inputs.baseProperties ? objectOr(_inputs.baseProperties()) : Json::object();
    const Json own = objectOr(properties);
    Json merged = base;
    // The event's own properties override the base ones. The reserved keys below are written last,
    // so neither source can replace them.
    for (const auto& [key, value] : own.items()) merged[key] = value;
    merged["distinct_id"] = _personId.value_or(anonymous);
    merged["$session_id"] = sessionIdAt(time);
    merged["$lib"] = "tessaryn";
    // The loop above replaced a base "$set" as a whole, so the two are merged again key by key:
    // base {"a":1,"b":1} with own {"b":2} gives {"a":1,"b":2}.
    Json set = base.contains("$set") ? objectOr(base["$set"]) : Json::object();
    if (own.contains("$set"))
        for (const auto& [key, value] : objectOr(own["$set"]).items()) set[key] = value;
    if (set.empty())
        merged.erase("$set");
    else
        merged["$set"] = set;

    Json entry = Json::object();
    entry["event"] = name;
    entry["properties"] = std::move(merged);
    entry["timestamp"] = isoUtc(time);
    _queue.push_back(std::move(entry));
    trimQueue();
    // Not awaited: the capture completes while the batch is on its way.
    if (_queue.size() >= sendThreshold) static_cast<void>(flush());
}

Task<void> AnalyticsService::flush() {
    if (!isConfigured() || _queue.empty()) co_return;
    // This test precedes the sharing test on purpose of order: while consent is open the queue is
    // kept, whereas sharing switched off clears it below.
    if (_inputs.isConsentResolved && !_inputs.isConsentResolved()) co_return;
    if (!sharing()) {
        _queue.clear();
        co_return;
    }
    // Taken at once, so overlapping sends never carry one entry twice.
    std::deque<Json> batch;
    batch.swap(_queue);
    Json body = Json::object();
    body["api_key"] = _inputs.projectKey;
    body["batch"] = Json::array();
    // Entries are copied, not moved, because the batch must stay intact for requeueing after a
    // failure.
    for (const auto& entry : batch) body["batch"].push_back(entry);

    QNetworkRequest request(QUrl(QString::fromStdString(_inputs.host + "/batch/")));
    request.setRawHeader("Content-Type", "application/json");
    auto alive = _alive;
    auto network = _network;  // kept alive for the request even if the service goes first
    bool sent = false;
    try {
        const HttpResponse response = co_await httpExchange(
            *network, request, "POST", QByteArray::fromStdString(body.dump()), _inputs.requestTimeout);
        // Any status below 400 counts as delivered; an error status or an exception leaves sent
        // false and the batch is put back.
        sent = response.status < 400;
    } catch (const std::exception& error) {
        logDebug("Analytics", std::string("batch send failed: ") + error.what());
    }
    if (!*alive || sent) co_return;
    // Walking backwards while pushing to the front restores the order: batch [a, b] and a newer
    // [c] become [b, c], then [a, b, c].
    for (auto it = batch.rbegin(); it != batch.rend(); ++it) _queue.push_front(std::move(*it));
    // Entries captured during the send can push the total over capacity: 495 returned plus 10 new
    // loses the 5 oldest of the returned batch.
    trimQueue();
}

Task<void> AnalyticsService::identify(std::string personId) {
    if (!isConfigured() || !sharing() || personId.empty()) co_return;
    auto alive = _alive;
    const std::string anonymous = co_await resolveAnonymousId();
    if (!*alive) co_return;
    // Repeating the current person, or passing the anonymous id itself, would link nothing new, so
    // no entry is made.
    if (personId == _personId || personId == anonymous) co_return;
    const auto time = now();
    Json properties = Json::object();
    properties["distinct_id"] = personId;
    properties["$anon_distinct_id"] = anonymous;
    properties["$session_id"] = sessionIdAt(time);
    properties["$lib"] = "tessaryn";
    Json entry = Json::object();
    entry["event"] = "$identify";
    entry["properties"] = std::move(properties);
    entry["timestamp"] = isoUtc(time);
    _queue.push_back(std::move(entry));
    // Set before the send is awaited, so events captured meanwhile already carry the person's id.
    _personId = std::move(personId);
    trimQueue();
    co_await flush();
}

Task<void> AnalyticsService::trackError(const std::exception& error, std::string stackTrace, bool fatal) {
    // The message is copied into a string here, so the exception need not outlive the call.
    return trackError(analyticsErrorName(error), error.what(), std::move(stackTrace), fatal);
}

Task<void> AnalyticsService::trackError(std::string errorType, std::string message, std::string stackTrace,
                                        bool fatal) {
    // Scrubbing comes before counting, so the same error under different home folders shares one
    // signature of type, message and first stack line.
    const ScrubbedError scrubbed = scrubbedError(std::move(errorType), message, stackTrace);
    const std::string firstLine = scrubbed.stack.substr(0, scrubbed.stack.find('\n'));
    const std::string signature = scrubbed.errorType + "|" + scrubbed.message + "|" + firstLine;
    const int count = ++_errorCounts[signature];
    // With a limit of 3, the first three non-fatal repeats are sent, the third marked as the last,
    // and the fourth stops here. Fatal errors pass at any count.
    if (!fatal && count > errorRepeatsSent) co_return;
    Json properties = Json::object();
    properties["error_type"] = scrubbed.errorType;
    properties["message"] = scrubbed.message;
    properties["stack"] = scrubbed.stack;
    properties["fatal"] = fatal;
    if (!fatal && count == errorRepeatsSent) properties["repeats_muted"] = true;
    auto alive = _alive;
    co_await capture("app_error", std::move(properties));
    // A fatal error is sent without waiting for the threshold or timer. The flag is checked again
    // because the capture may have suspended.
    if (fatal && *alive) co_await flush();
}

Task<void> AnalyticsService::trackExportCompleted(std::string format) {
    // Emitted before capture and independent of its checks, so guided tours react even when
    // nothing is recorded.
    LearnEventBus::instance().emitEvent(Exported{});
    return capture("export_completed", Json{{"format", std::move(format)}});
}

Task<void> AnalyticsService::trackExportOpened() {
    return capture("export_opened", Json{{"kind", "showcase"}});
}

Task<void> AnalyticsService::trackFeatureUsed(std::string feature, std::optional<std::string> source) {
    // The event takes its copy of the name first, because the next statement moves it away.
    LearnEventBus::instance().emitEvent(FeatureUsed{feature});
    Json properties = Json{{"feature", std::move(feature)}};
    if (source) properties["source"] = *source;
    return capture("feature_used", std::move(properties));
}

Task<void> AnalyticsService::trackCommandUsed(std::string name) {
    return capture("command_used", Json{{"command", std::move(name)}});
}

Task<void> AnalyticsService::trackDocumentOpened(std::string source) {
    Json properties = Json::object();
    properties["kind"] = "vireldeck";
    properties["source"] = std::move(source);
    return capture("document_opened", std::move(properties));
}

Task<void> AnalyticsService::trackProjectSaved(int64_t mediaMb) {
    return capture("project_saved", Json{{"media_mb", mediaMb}});
}

Task<void> AnalyticsService::trackUiModeSwitched(std::string mode, std::string source) {
    Json properties = Json::object();
    properties["mode"] = std::move(mode);
    properties["source"] = std::move(source);
    return capture("ui_mode_switched", std::move(properties));
}

}  // namespace vd
