/*
 * Keeps a map of running saves and tells waiters when it changes. begin adds an entry and hands
 * out the closure that removes it, and both steps emit changed. settle parks a promise until the
 * map is empty, while waitBeforeQuit follows changed to keep its notice in step with the saves.
 */
#include "engine/project_archive/saves_in_flight.h"

#include <QPromise>

#include <algorithm>

namespace vd {

SavesInFlight& SavesInFlight::shared() {
    static SavesInFlight registry;
    return registry;
}

SavesInFlight::End SavesInFlight::begin(bool network) {
    const std::uint64_t id = _nextId++;
    _running.emplace(id, network);
    emit changed();
    // The closure holds a bare pointer to the registry, which must therefore outlive it.
    return [this, id] { end(id); };
}

void SavesInFlight::end(std::uint64_t id) {
    if (_running.erase(id) == 0) return;
    if (_running.empty()) {
        // The list is emptied before any promise finishes, so a continuation that calls settle
        // again adds to a fresh list, not the one being walked.
        for (const auto& promise : std::exchange(_settling, {})) promise->finish();
    }
    emit changed();
}

bool SavesInFlight::networkBusy() const {
    return std::any_of(_running.begin(), _running.end(), [](const auto& save) { return save.second; });
}

QFuture<void> SavesInFlight::settle() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    if (!busy()) {
        promise->finish();
        return promise->future();
    }
    _settling.push_back(promise);
    return promise->future();
}

QFuture<void> SavesInFlight::waitBeforeQuit(SaveNoticePresenter& notices) {
    if (!busy()) return settle();

    struct Wait {
        QPromise<void> promise;
        std::optional<bool> shownNetwork;
        std::optional<int> notice;
        QMetaObject::Connection listening;
        bool done = false;
    };
    auto wait = std::make_shared<Wait>();
    wait->promise.start();
    QFuture<void> future = wait->promise.future();

    auto finish = [this, wait, &notices] {
        // Reached from the notice's action as well as from changed, so only the first call may
        // close the notice and finish the promise.
        if (wait->done) return;
        wait->done = true;
        disconnect(wait->listening);
        if (wait->notice) notices.close(*wait->notice);
        wait->promise.finish();
    };
    auto noticeStep = [this, wait, &notices, finish] {
        if (wait->done) return;
        if (!busy()) return finish();
        const bool network = networkBusy();
        // Empty at first, so the first step shows a notice. If a network save joins a local one,
        // false becomes true and the notice is replaced by one offering "Quit anyway".
        if (wait->shownNetwork == network) return;
        wait->shownNetwork = network;
        if (wait->notice) notices.close(*wait->notice);
        wait->notice = notices.show(tr("Finishing the save before quitting\u2026"), std::chrono::seconds(600),
                                    network ? tr("Quit anyway") : QString(),
                                    network ? std::function<void()>(finish) : std::function<void()>());
    };
    wait->listening = connect(this, &SavesInFlight::changed, this, noticeStep);
    noticeStep();
    return future;
}

}  // namespace vd
