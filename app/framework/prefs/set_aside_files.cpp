/*
 * Keeps one process-wide record, guarded by a mutex, of the program's own files that could not be
 * used. record() drops duplicates, queues a new entry and posts the listener; take() drains the
 * queue.
 */
#include "framework/prefs/set_aside_files.h"

#include "framework/io/own_file_read.h"
#include "framework/logging/log.h"
#include "framework/threads/mutex.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <utility>

namespace vd {

namespace {

struct Record {
    Mutex mutex;
    std::vector<SetAsideFile> seen GUARDED_BY(mutex);
    std::vector<SetAsideFile> pending GUARDED_BY(mutex);
    std::function<void()> listener GUARDED_BY(mutex);
};

Record& theRecord() {
    static Record record;
    return record;
}

}  // namespace

bool SetAsideFiles::record(SetAsideFile file) {
    Record& r = theRecord();
    std::function<void()> listener;
    {
        const MutexLock lock(r.mutex);
        if (std::find(r.seen.begin(), r.seen.end(), file) != r.seen.end()) return false;
        // seen outlives take(), so an entry already handed out is not queued again. Equality
        // covers all the fields, so the same path with another problem text counts as new.
        r.seen.push_back(file);
        r.pending.push_back(std::move(file));
        listener = r.listener;
    }
    // Posted from a copy after the lock is released, so the listener can call take() itself.
    // Without an application object nothing is posted, but the entry stays in pending.
    if (listener && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(listener), Qt::QueuedConnection);
    return true;
}

void SetAsideFiles::recordRead(SetAsideFileKind kind, const std::filesystem::path& file, const OwnFileRead& read) {
    if (read.status == OwnFileStatus::setAside) {
        record({kind, file, read.asideAt, read.problem});
    } else if (read.status == OwnFileStatus::unreadable && kind == SetAsideFileKind::settings) {
        // Setting aside logged itself; a file left unreadable is said here, once.
        if (record({kind, file, std::nullopt, read.problem}))
            logWarning("SettingsPreferenceStore", read.problem + " - running on the default settings");
    }
}

std::vector<SetAsideFile> SetAsideFiles::take() {
    Record& r = theRecord();
    const MutexLock lock(r.mutex);
    return std::exchange(r.pending, {});
}

// Entries already pending do not trigger a new listener; call take() to collect them.
void SetAsideFiles::setListener(std::function<void()> listener) {
    Record& r = theRecord();
    const MutexLock lock(r.mutex);
    r.listener = std::move(listener);
}

void SetAsideFiles::reset() {
    Record& r = theRecord();
    const MutexLock lock(r.mutex);
    r.seen.clear();
    r.pending.clear();
    r.listener = {};
}

}  // namespace vd
