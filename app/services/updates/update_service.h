// Update checks without an installer: a daily check (on unless the user turned it off) and
// checks on demand read the feed and report whether a newer build is offered. Nothing is
// ever downloaded or installed; the user gets the new build from the download page.
#pragma once

#include "framework/async/task.h"
#include "services/updates/latest_release.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vd {

// What a check by the user found when it offers nothing.
enum class UpdateCheckOutcome { upToDate, feedUnreadable, noFeed };

class UpdateService {
  public:
    static constexpr std::chrono::seconds scheduledInterval{86400};
    static constexpr const char* autoCheckPreference = "tessaryn_settings_update_auto_check";

    // The feed URL, a build setting (https); empty: checks find nothing.
    static std::string feedUrl;

    static UpdateService& instance();

    // Once per process; later calls do nothing.
    void init();
    // Start-up: init, then turn scheduled checks off when the user's preference says so.
    void initWithPreference(std::optional<bool> storedAutoCheck);
    // A check by the user.
    void checkForUpdates();
    // Turns scheduled checks off for this run.
    void setAutomaticChecks();

    bool started() const { return _started; }
    // 0 while scheduled checks are off.
    std::chrono::seconds checkInterval() const { return _interval; }

    // The running build number; none makes every check report nothing available.
    std::function<std::optional<int64_t>()> installedBuild;
    // Told when a check finds a newer build.
    std::function<void(const LatestRelease&)> onUpdateAvailable;
    // Told when a check by the user offers nothing, and why.
    std::function<void(UpdateCheckOutcome)> onNothingNew;

    // What a check reports; each writes its debug line.
    void handleError(std::optional<std::string> text);
    void handleChecking();
    void handleUpdateAvailable(const std::string& version);
    void handleUpdateNotAvailable();

    // The diagnosis started by the last error, for callers that wait on it.
    bool diagnosing() const { return _diagnosing; }

  private:
    Task<void> check(bool byUser);
    Task<void> diagnose();

    bool _started = false;
    bool _diagnosing = false;
    std::chrono::seconds _interval{0};
    std::unique_ptr<QTimer> _timer;
};

// Runs action once the saves in flight have finished (at most 30 seconds): the update path
// quits through the ordinary close flow, which still asks about unsaved work.
class QuitForUpdate {
  public:
    static Task<void> run(std::function<Task<void>()> waitForSaves, std::function<Task<void>()> action,
                          std::chrono::milliseconds limit = std::chrono::seconds(30));
};

}  // namespace vd
