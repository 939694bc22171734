#include "services/updates/update_service.h"

#include "framework/async/timeout.h"
#include "framework/logging/log.h"
#include "services/updates/feed_diagnosis.h"

namespace vd {

namespace {
constexpr std::string_view tag = "UpdateService";
}

std::string UpdateService::feedUrl;

UpdateService& UpdateService::instance() {
    static UpdateService service;
    return service;
}

void UpdateService::init() {
    if (_started) return;
    _started = true;  // before anything else, so a failed start is not repeated
    try {
        _timer = std::make_unique<QTimer>();
        QObject::connect(_timer.get(), &QTimer::timeout, [this] { static_cast<void>(check(false)); });
        _interval = scheduledInterval;
        _timer->start(std::chrono::duration_cast<std::chrono::milliseconds>(_interval));
    } catch (const std::exception& error) {
        logDebug(tag, std::string("UpdateService.init failed: ") + error.what());
    }
}

void UpdateService::initWithPreference(std::optional<bool> storedAutoCheck) {
    init();
    if (storedAutoCheck == false) setAutomaticChecks();
}

void UpdateService::checkForUpdates() {
    try {
        init();
        static_cast<void>(check(true));
    } catch (const std::exception& error) {
        logDebug(tag, std::string("UpdateService.checkForUpdates failed: ") + error.what());
    }
}

void UpdateService::setAutomaticChecks() {
    try {
        init();
        _interval = std::chrono::seconds(0);
        if (_timer) _timer->stop();
    } catch (const std::exception& error) {
        logDebug(tag, std::string("UpdateService.setAutomaticChecks failed: ") + error.what());
    }
}

Task<void> UpdateService::check(bool byUser) {
    handleChecking();
    if (feedUrl.empty()) {
        // Nothing to read and nothing to diagnose: the build was made without a feed.
        logDebug(tag, "No update feed is configured.");
        if (byUser && onNothingNew) onNothingNew(UpdateCheckOutcome::noFeed);
        co_return;
    }
    const auto release = co_await fetchLatestRelease(feedUrl);
    if (!release) {
        handleError(std::nullopt);
        if (byUser && onNothingNew) onNothingNew(UpdateCheckOutcome::feedUnreadable);
        co_return;
    }
    const auto installed = installedBuild ? installedBuild() : std::nullopt;
    if (installed && release->build > *installed) {
        handleUpdateAvailable(release->version);
        if (onUpdateAvailable) onUpdateAvailable(*release);
    } else {
        handleUpdateNotAvailable();
        if (byUser && onNothingNew) onNothingNew(UpdateCheckOutcome::upToDate);
    }
}

void UpdateService::handleError(std::optional<std::string> text) {
    logDebug(tag, "Update error: " + text.value_or("(no detail from the updater)"));
    if (_diagnosing) return;
    static_cast<void>(diagnose());
}

Task<void> UpdateService::diagnose() {
    _diagnosing = true;
    try {
        const std::string line = co_await diagnoseFeed(feedUrl);
        logDebug(tag, "  feed check: " + line);
    } catch (const std::exception& error) {
        logDebug(tag, std::string("  feed check failed: ") + error.what());
    }
    _diagnosing = false;
}

void UpdateService::handleChecking() {
    logDebug(tag, "Checking for updates…");
}

void UpdateService::handleUpdateAvailable(const std::string& version) {
    logDebug(tag, "Update available: " + version);
}

void UpdateService::handleUpdateNotAvailable() {
    logDebug(tag, "No update available.");
}

Task<void> QuitForUpdate::run(std::function<Task<void>()> waitForSaves, std::function<Task<void>()> action,
                              std::chrono::milliseconds limit) {
    if (waitForSaves) {
        try {
            co_await withTimeout(waitForSaves(), limit);
        } catch (...) {
            // A failing wait ends it silently.
        }
    }
    if (action) {
        try {
            co_await action();
        } catch (...) {
            // The quit attempt is best effort.
        }
    }
}

}  // namespace vd
