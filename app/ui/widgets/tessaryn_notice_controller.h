// The process-wide queue of transient notices: at most three, newest first, a repeated message
// of the same kind merged into the one shown, lifetimes counted down in 100 ms steps only while
// a notice host is on screen and the pointer is not resting on the notices.
#pragma once

#include "framework/notify/change_notifier.h"

#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vd {

enum class NoticeKind { info, success, warning, error };

struct NoticeAction {
    QString label;
    std::function<void()> onPressed;
};

struct TessarynNotice {
    int id = 0;
    QString message;  // shown as plain text, unchanged
    NoticeKind kind = NoticeKind::info;
    std::optional<NoticeAction> action;
    // A bar from 0 to 1 for work under way; such a notice stays until it is closed.
    std::optional<double> progress{};
};

struct NoticeHandle {
    int id = 0;
    // Harmless once the notice has gone.
    void close() const;
};

class TessarynNoticeController : public ChangeNotifier {
  public:
    static constexpr std::chrono::milliseconds tickInterval{100};

    // Made on first use, never destroyed before the application.
    static TessarynNoticeController& instance();

    NoticeHandle show(const QString& message, std::optional<NoticeAction> action = std::nullopt,
                      std::optional<std::chrono::microseconds> duration = std::nullopt,
                      NoticeKind kind = NoticeKind::info);
    // A notice with a progress bar at 0, shown until closed.
    NoticeHandle showProgress(const QString& message);
    // Moves the bar of notice id; nothing when it has gone or carries no bar.
    void setProgress(int id, double fraction);
    void close(int id);
    // Closes the notice, then runs its action; an exception from the action is reported, not thrown.
    void runAction(int id);
    bool isShown(int id) const;
    std::vector<TessarynNotice> notices() const { return _notices; }
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }
    bool isTicking() const { return _timer != nullptr; }

    // Called by notice hosts as they appear and go.
    void attachHost();
    void detachHost();

    // Runs one countdown step now (the timer calls it every 100 ms).
    void tick();

    static std::chrono::microseconds lifetimeOf(NoticeKind kind, bool hasAction,
                                                std::optional<std::chrono::microseconds> duration);

  private:
    void startTicking();
    void stopIfIdle();
    void cancelTimer();

    std::vector<TessarynNotice> _notices;
    std::map<int, std::chrono::microseconds> _remaining;
    std::unique_ptr<QTimer> _timer;
    bool _paused = false;
    int _nextId = 0;
    int _hostCount = 0;
};

// Raises a notice on the process-wide controller.
NoticeHandle showTessarynNotice(const QString& message, NoticeKind kind = NoticeKind::info,
                                std::optional<NoticeAction> action = std::nullopt,
                                std::optional<std::chrono::microseconds> duration = std::nullopt);

}  // namespace vd
