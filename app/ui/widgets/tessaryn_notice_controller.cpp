#include "ui/widgets/tessaryn_notice_controller.h"

#include "framework/logging/error_sink.h"

#include <algorithm>
#include <set>

namespace vd {

using namespace std::chrono_literals;

namespace {
constexpr std::size_t kMaxNotices = 3;
}

void NoticeHandle::close() const {
    TessarynNoticeController::instance().close(id);
}

TessarynNoticeController& TessarynNoticeController::instance() {
    static auto* controller = new TessarynNoticeController();  // lives for the whole process
    return *controller;
}

std::chrono::microseconds TessarynNoticeController::lifetimeOf(NoticeKind kind, bool hasAction,
                                                               std::optional<std::chrono::microseconds> duration) {
    if (duration) return *duration;
    if (hasAction) return 10s;
    switch (kind) {
        case NoticeKind::info:
        case NoticeKind::success:
            return 5s;
        case NoticeKind::warning:
            return 7s;
        case NoticeKind::error:
            return 10s;
    }
    return 5s;
}

NoticeHandle TessarynNoticeController::show(const QString& message, std::optional<NoticeAction> action,
                                            std::optional<std::chrono::microseconds> duration, NoticeKind kind) {
    const auto lifetime = lifetimeOf(kind, action.has_value(), duration);
    int id = 0;
    const auto same = std::find_if(_notices.begin(), _notices.end(), [&](const TessarynNotice& notice) {
        return notice.message == message && notice.kind == kind;
    });
    if (same != _notices.end()) {
        id = same->id;
        _notices.erase(same);
    } else {
        id = _nextId++;
    }
    _notices.insert(_notices.begin(), TessarynNotice{id, message, kind, std::move(action)});
    _remaining[id] = lifetime;
    while (_notices.size() > kMaxNotices) {
        _remaining.erase(_notices.back().id);
        _notices.pop_back();
    }
    startTicking();
    notifyListeners();
    return NoticeHandle{id};
}

NoticeHandle TessarynNoticeController::showProgress(const QString& message) {
    const NoticeHandle handle = show(message);
    for (TessarynNotice& notice : _notices)
        if (notice.id == handle.id) notice.progress = 0.0;
    notifyListeners();
    return handle;
}

void TessarynNoticeController::setProgress(int id, double fraction) {
    const auto found =
        std::find_if(_notices.begin(), _notices.end(), [id](const TessarynNotice& notice) { return notice.id == id; });
    if (found == _notices.end() || !found->progress) return;
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    if (*found->progress == clamped) return;
    found->progress = clamped;
    notifyListeners();
}

void TessarynNoticeController::close(int id) {
    const auto before = _notices.size();
    std::erase_if(_notices, [id](const TessarynNotice& notice) { return notice.id == id; });
    _remaining.erase(id);
    if (_notices.size() == before) return;
    stopIfIdle();
    notifyListeners();
}

void TessarynNoticeController::runAction(int id) {
    const auto found =
        std::find_if(_notices.begin(), _notices.end(), [id](const TessarynNotice& notice) { return notice.id == id; });
    if (found == _notices.end() || !found->action) return;
    const std::function<void()> onPressed = found->action->onPressed;
    close(id);
    if (!onPressed) return;
    try {
        onPressed();
    } catch (...) {
        ErrorSink::report(ErrorOrigin::Logged, "notice", "running a notice action", std::current_exception());
    }
}

bool TessarynNoticeController::isShown(int id) const {
    return std::any_of(_notices.begin(), _notices.end(),
                       [id](const TessarynNotice& notice) { return notice.id == id; });
}

void TessarynNoticeController::attachHost() {
    ++_hostCount;
    if (!_notices.empty()) startTicking();
}

void TessarynNoticeController::detachHost() {
    // An unbalanced detach must not leave the count negative and block the next host.
    _hostCount = std::max(0, _hostCount - 1);
    if (_hostCount == 0) cancelTimer();
}

void TessarynNoticeController::startTicking() {
    if (_hostCount == 0 || _timer) return;
    _timer = std::make_unique<QTimer>();
    _timer->setInterval(tickInterval);
    QObject::connect(_timer.get(), &QTimer::timeout, [this] { tick(); });
    _timer->start();
}

void TessarynNoticeController::stopIfIdle() {
    if (_notices.empty()) cancelTimer();
}

void TessarynNoticeController::cancelTimer() {
    if (!_timer) return;
    // The tick itself may be what stops the timer: let it return before the timer goes.
    _timer->stop();
    _timer.release()->deleteLater();
}

void TessarynNoticeController::tick() {
    if (_paused) return;
    std::set<int> expired;
    for (const TessarynNotice& notice : _notices) {
        if (notice.progress) continue;
        const auto found = _remaining.find(notice.id);
        const auto left = (found == _remaining.end() ? 0us : found->second) - std::chrono::microseconds(tickInterval);
        _remaining[notice.id] = left;
        if (left <= 0us) expired.insert(notice.id);
    }
    if (expired.empty()) return;
    std::erase_if(_notices, [&](const TessarynNotice& notice) { return expired.contains(notice.id); });
    for (int id : expired) _remaining.erase(id);
    stopIfIdle();
    notifyListeners();
}

NoticeHandle showTessarynNotice(const QString& message, NoticeKind kind, std::optional<NoticeAction> action,
                                std::optional<std::chrono::microseconds> duration) {
    return TessarynNoticeController::instance().show(message, std::move(action), duration, kind);
}

}  // namespace vd
