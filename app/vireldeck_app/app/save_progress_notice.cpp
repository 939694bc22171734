#include "vireldeck_app/app/save_progress_notice.h"

#include "ui/widgets/tessaryn_notice_controller.h"

namespace vd {
namespace {

constexpr std::chrono::milliseconds kBarStep{100};

}  // namespace

SaveProgressNotice::SaveProgressNotice(QString message) : _message(std::move(message)) {
    _elapsed.start();
    _timer.setInterval(kBarStep);
    QObject::connect(&_timer, &QTimer::timeout, [this] { refresh(); });
    _timer.start();
}

SaveProgressNotice::~SaveProgressNotice() {
    if (_noticeId) TessarynNoticeController::instance().close(*_noticeId);
}

std::function<void(double fraction)> SaveProgressNotice::reporter() const {
    return [fraction = _fraction](double value) { fraction->store(value, std::memory_order_relaxed); };
}

void SaveProgressNotice::refresh() {
    if (_elapsed.elapsed() < kQuietFor.count()) return;
    TessarynNoticeController& notices = TessarynNoticeController::instance();
    if (!_noticeId) _noticeId = notices.showProgress(_message).id;
    notices.setProgress(*_noticeId, _fraction->load(std::memory_order_relaxed));
}

}  // namespace vd
