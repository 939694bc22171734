// Every save still running, so that quitting can wait for them and tell the user why.
#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vd {

// Shows the notice while quitting waits; the app shell supplies the real one.
class SaveNoticePresenter {
  public:
    virtual ~SaveNoticePresenter() = default;
    // An empty action label shows no action. Answers a handle for close().
    virtual int show(const QString& text, std::chrono::seconds duration, const QString& actionLabel,
                     std::function<void()> action) = 0;
    virtual void close(int handle) = 0;
};

// Lives on the UI thread and is used from there only.
class SavesInFlight : public QObject {
    Q_OBJECT
  public:
    static SavesInFlight& shared();

    // Ends the save; calls after the first do nothing.
    using End = std::function<void()>;
    End begin(bool network = false);

    bool busy() const { return !_running.empty(); }
    bool networkBusy() const;

    // Completes once no save is running, saves that begin meanwhile included.
    QFuture<void> settle();
    // Completes when no save is running or the user chose to quit anyway (offered only while a
    // network save runs). `notices` must outlive the wait.
    QFuture<void> waitBeforeQuit(SaveNoticePresenter& notices);

  signals:
    void changed();

  private:
    void end(std::uint64_t id);

    std::map<std::uint64_t, bool> _running;  // id in begin order → network flag
    std::uint64_t _nextId = 1;
    std::vector<std::shared_ptr<QPromise<void>>> _settling;
};

}  // namespace vd
