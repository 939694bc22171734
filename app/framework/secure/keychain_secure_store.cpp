/*
 * Runs each read, write and remove as a QtKeychain job and awaits its end in a coroutine. Before
 * the first operation the session bus is searched for a keyring service; if there is none, or a
 * job later reports that it has no backend, the store switches to its memory store and does not
 * switch back. Each operation therefore checks for memory twice: before making a job, and again on
 * the job's result. Other job errors become SecureStoreError, except a missing entry on read or
 * remove.
 */
#include "framework/secure/keychain_secure_store.h"

#include "framework/logging/log.h"

#include <qt6keychain/keychain.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <coroutine>
#include <memory>

namespace vd {

namespace {

constexpr auto kTag = "SecureStore";

// Resumes when the job has finished; connected before the job starts, so an early finish is
// kept. Queued: the job is still inside its own signal when it announces the end.
class JobFinished {
  public:
    explicit JobFinished(QKeychain::Job& job) : _state(std::make_shared<State>()) {
        // The job is also the context object, so the connection ends with it. The lambda holds the
        // shared state rather than this awaiter, which may be gone by the time the queued call
        // arrives.
        QObject::connect(
            &job, &QKeychain::Job::finished, &job,
            [state = _state](QKeychain::Job*) {
                state->done = true;
                // The handle is cleared before resuming, so it cannot be resumed twice.
                if (auto waiting = std::exchange(state->waiting, {})) waiting.resume();
            },
            Qt::QueuedConnection);
    }

    // A job that finished before the await began does not suspend the coroutine, as no further
    // signal would come to wake it.
    bool await_ready() const noexcept { return _state->done; }
    void await_suspend(std::coroutine_handle<> waiting) noexcept { _state->waiting = waiting; }
    void await_resume() const noexcept {}

  private:
    struct State {
        bool done = false;
        std::coroutine_handle<> waiting;
    };
    std::shared_ptr<State> _state;
};

// Only these two errors switch the store to memory; others, such as a denied access, reach the
// caller.
bool meansNoKeyring(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented;
}

// The keyring services QtKeychain talks to on Linux, running or started on demand.
std::optional<std::string> missingKeyringReason() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return "no session bus: " + bus.lastError().message().toStdString();
    QDBusConnectionInterface* names = bus.interface();
    if (!names) return "no session bus";
    const QStringList activatable = names->activatableServiceNames().value();
    for (const char* service : {"org.freedesktop.secrets", "org.kde.kwalletd6", "org.kde.kwalletd5"}) {
        const QString name = QString::fromLatin1(service);
        // One service is enough, and it need not be running: if the bus can start it on demand,
        // the first job will find it.
        if (names->isServiceRegistered(name).value() || activatable.contains(name)) return std::nullopt;
    }
    return "no Secret Service on the session bus";
}

// Jobs are let go of with deleteLater: a job may still be unwinding from its own signal.
struct LaterDeleter {
    void operator()(QObject* object) const { object->deleteLater(); }
};
template <typename J>
using JobPtr = std::unique_ptr<J, LaterDeleter>;

template <typename J>
JobPtr<J> makeJob(const QString& service, const std::string& key) {
    JobPtr<J> job(new J(service));
    // QtKeychain jobs delete themselves after finishing by default. Here JobPtr owns the job, and
    // its error and text are read after it has finished.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(QString::fromStdString(key));
    return job;
}

}  // namespace

struct KeychainSecureStore::JobResult {
    bool memoryOnly = false;  // no keyring: the caller uses the memory store instead
    QKeychain::Error error = QKeychain::NoError;
    QString errorText;
};

KeychainSecureStore::KeychainSecureStore(QString service) : _service(std::move(service)) {}

void KeychainSecureStore::useMemory(const std::string& reason) {
    // Logged on the first switch only; later calls change nothing.
    if (!_memoryOnly)
        logWarning(kTag, "no keyring is running (" + reason + "); secrets are kept in memory for this run");
    _memoryOnly = true;
}

bool KeychainSecureStore::keyringMissing() {
    // The bus is asked once, yet the answer can still turn from false to true later, when run
    // meets a job without a backend.
    if (!_probed) {
        _probed = true;
        if (auto reason = missingKeyringReason()) useMemory(*reason);
    }
    return _memoryOnly;
}

Task<KeychainSecureStore::JobResult> KeychainSecureStore::run(QKeychain::Job* job) {
    JobFinished finished(*job);
    job->start();
    // Held in the coroutine frame, so it can be checked after the wait even if the store has been
    // destroyed meanwhile.
    const AliveToken alive = _alive.token();
    co_await finished;
    // Must come before any use of a member; the callers also touch _memory only after this has
    // passed.
    if (!alive) throw SecureStoreError("the secure store was closed");
    JobResult result{false, job->error(), job->errorString()};
    if (meansNoKeyring(result.error)) useMemory(result.errorText.toStdString());
    // Taken from the store, not from this job's error: if two reads overlap and the first finds no
    // backend, the second is answered from memory as well.
    result.memoryOnly = _memoryOnly;
    co_return result;
}

Task<std::optional<std::string>> KeychainSecureStore::read(std::string key) {
    if (keyringMissing()) co_return _memory.get(key);
    // The job stays in this frame until the end, because textData is read after run has returned.
    auto job = makeJob<QKeychain::ReadPasswordJob>(_service, key);
    Task<JobResult> pending = run(job.get());
    const JobResult result = co_await pending;
    if (result.memoryOnly) co_return _memory.get(key);
    if (result.error == QKeychain::EntryNotFound) co_return std::nullopt;
    if (result.error != QKeychain::NoError) throw SecureStoreError(result.errorText.toStdString());
    co_return job->textData().toStdString();
}

Task<void> KeychainSecureStore::write(std::string key, std::string value) {
    if (keyringMissing()) {
        _memory.set(key, std::move(value));
        co_return;
    }
    auto job = makeJob<QKeychain::WritePasswordJob>(_service, key);
    // The job gets a converted copy; value itself is kept for the memory store in case no keyring
    // is found.
    job->setTextData(QString::fromStdString(value));
    Task<JobResult> pending = run(job.get());
    const JobResult result = co_await pending;
    if (result.memoryOnly) {
        _memory.set(key, std::move(value));
        co_return;
    }
    if (result.error != QKeychain::NoError) throw SecureStoreError(result.errorText.toStdString());
}

Task<void> KeychainSecureStore::remove(std::string key) {
    if (keyringMissing()) {
        _memory.erase(key);
        co_return;
    }
    auto job = makeJob<QKeychain::DeletePasswordJob>(_service, key);
    Task<JobResult> pending = run(job.get());
    const JobResult result = co_await pending;
    if (result.memoryOnly) {
        _memory.erase(key);
        co_return;
    }
    // An entry that was not there counts as removed.
    if (result.error != QKeychain::NoError && result.error != QKeychain::EntryNotFound)
        throw SecureStoreError(result.errorText.toStdString());
}

}  // namespace vd
