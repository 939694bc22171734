// The notice of a long save: nothing for the first second, then a notice with a bar that follows
// the save until it ends. The save reports from any thread; the bar moves on the UI thread.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vd {

class SaveProgressNotice {
  public:
    static constexpr std::chrono::milliseconds kQuietFor{1000};

    // Starts counting on the UI thread; the notice closes when this goes.
    explicit SaveProgressNotice(QString message);
    ~SaveProgressNotice();
    SaveProgressNotice(const SaveProgressNotice&) = delete;
    SaveProgressNotice& operator=(const SaveProgressNotice&) = delete;

    // Takes how far the save has come, from 0 to 1; safe on any thread, even after this has gone.
    std::function<void(double fraction)> reporter() const;
    // The id of the notice shown, none during the quiet second.
    std::optional<int> noticeId() const { return _noticeId; }

  private:
    void refresh();

    QString _message;
    std::shared_ptr<std::atomic<double>> _fraction = std::make_shared<std::atomic<double>>(0.0);
    QElapsedTimer _elapsed;
    QTimer _timer;
    std::optional<int> _noticeId;
};

}  // namespace vd
