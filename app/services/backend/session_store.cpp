/*
 * Reads and writes the identifiers through one process-wide chain, so that secure store operations
 * never overlap. guard gives each operation a link, waits for the link before it and finishes its
 * own at the end. The install and analytics ids are resolved once into a Shared result, on which
 * any number of callers may wait. A failed store operation is logged and read as no value, so
 * callers get an answer without an exception from the store.
 */
#include "services/backend/session_store.h"

#include "core/utils/uuid_v4.h"
#include "framework/logging/log.h"
#include "framework/secure/secure_store.h"
#include "services/backend/backend_config.h"

#include <utility>

namespace vd {

namespace {

// One link of the process-wide keychain chain: finished, or resumed by its successor's wait.
struct ChainLink {
    bool finished = false;
    std::coroutine_handle<> waiter;

    // Sets finished before resuming, and empties waiter so the handle is resumed once. The
    // successor runs inside this call until it next suspends.
    void finish() {
        finished = true;
        if (auto handle = std::exchange(waiter, {})) handle.resume();
    }
};

// A link has room for one waiter. That is enough because guard hands each link to exactly one
// successor.
struct ChainWait {
    std::shared_ptr<ChainLink> link;
    bool await_ready() const noexcept { return link->finished; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { link->waiter = handle; }
    void await_resume() const noexcept {}
};

// Starts with a finished link, so the first operation does not wait.
std::shared_ptr<ChainLink>& lastLink() {
    static std::shared_ptr<ChainLink> last = [] {
        auto first = std::make_shared<ChainLink>();
        first->finished = true;
        return first;
    }();
    return last;
}

// Runs action after every earlier keychain operation; a failure is logged and answers none.
template <typename T, typename Action>
Task<std::optional<T>> guard(Action action) {
    // Joining the chain takes these two lines with no suspension between them, so no other
    // operation can slip in and order follows the calls. An action must not await guard itself:
    // the inner call would wait for this link, which finishes only after the action.
    auto previous = std::exchange(lastLink(), std::make_shared<ChainLink>());
    auto mine = lastLink();
    ChainWait wait{previous};
    co_await wait;
    std::optional<T> result;
    try {
        // A coroutine lambda reaches its captures through the closure object, so action is held by
        // value here to outlive the await.
        result = co_await action();
    } catch (const std::exception& error) {
        logDebug("SessionStore", std::string("secure storage unavailable (") + error.what() + ")");
    }
    // Reached after a logged failure too, so one failing operation does not block those behind it.
    mine->finish();
    co_return result;
}

}  // namespace

struct SessionStore::Shared {
    std::optional<std::string> value;
    std::vector<std::coroutine_handle<>> waiters;

    // The value is stored before anyone resumes, and the waiter list is swapped out first, so a
    // resumed coroutine cannot change the list being walked.
    void set(std::string text) {
        value = std::move(text);
        for (auto handle : std::exchange(waiters, {})) handle.resume();
    }
    struct Wait {
        Shared* shared;
        bool await_ready() const noexcept { return shared->value.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { shared->waiters.push_back(handle); }
        std::string await_resume() const { return *shared->value; }
    };
};

SessionStore::SessionStore(SecureStore& store) : _store(store) {}
SessionStore::~SessionStore() = default;

Task<std::optional<std::string>> SessionStore::guardedRead(std::string key) {
    auto read = [this, key]() -> Task<std::optional<std::string>> { co_return co_await _store.read(key); };
    auto answer = co_await guard<std::optional<std::string>>(read);
    // The outer optional is empty when the read failed, the inner one when the store had no value;
    // callers see nullopt for both.
    co_return answer ? *answer : std::nullopt;
}

Task<bool> SessionStore::guardedWrite(std::string key, std::string value) {
    auto write = [this, key, value]() -> Task<bool> {
        co_await _store.write(key, value);
        co_return true;
    };
    // True when the write ended without a logged failure.
    co_return (co_await guard<bool>(write)).has_value();
}

Task<bool> SessionStore::guardedRemove(std::string key) {
    auto remove = [this, key]() -> Task<bool> {
        co_await _store.remove(key);
        co_return true;
    };
    co_return (co_await guard<bool>(remove)).has_value();
}

Task<std::string> SessionStore::installId() {
    if (!_installId) {
        // Set before resolving starts, so a second caller finds it and waits instead of making
        // another id.
        _installId = std::make_shared<Shared>();
        static_cast<void>(resolveInstallId(_installId));
    }
    auto shared = _installId;
    Shared::Wait wait{shared.get()};
    co_return co_await wait;
}

Task<void> SessionStore::resolveInstallId(std::shared_ptr<Shared> shared) {
    const auto stored = co_await guardedRead(installIdKey);
    if (stored && !stored->empty()) {
        BackendConfig::installIdForHeaders = *stored;
        shared->set(*stored);
        co_return;
    }
    const std::string fresh = uuidV4();
    // The header setting is filled before the waiters resume, so a request they send next already
    // carries the id.
    BackendConfig::installIdForHeaders = fresh;
    // Queued before the id is answered, so that whatever a caller does next comes after it.
    Task<bool> written = guardedWrite(installIdKey, fresh);
    shared->set(fresh);
    co_await written;
}

Task<std::string> SessionStore::analyticsDistinctId() {
    if (!_analyticsId) {
        _analyticsId = std::make_shared<Shared>();
        static_cast<void>(resolveAnalyticsId(_analyticsId));
    }
    // clear() may replace _analyticsId during the wait; this copy keeps the awaited result alive.
    auto shared = _analyticsId;
    Shared::Wait wait{shared.get()};
    co_return co_await wait;
}

Task<void> SessionStore::resolveAnalyticsId(std::shared_ptr<Shared> shared) {
    const auto stored = co_await guardedRead(analyticsIdKey);
    if (stored && !stored->empty()) {
        shared->set(*stored);
        co_return;
    }
    // The first analytics id equals the install id. It is awaited between store operations, not
    // inside one, which would block the chain.
    const std::string install = co_await installId();
    co_await guardedWrite(analyticsIdKey, install);
    shared->set(install);
}

Task<std::optional<std::string>> SessionStore::readUserId() {
    return guardedRead(userIdKey);
}
Task<std::optional<std::string>> SessionStore::readEmail() {
    return guardedRead(emailKey);
}
Task<std::optional<std::string>> SessionStore::readSessionToken() {
    return guardedRead(sessionTokenKey);
}

// Results of the single steps are ignored, so a failed removal does not stop the rest. Callers of
// analyticsDistinctId get the old id until the last line installs the new one, which holds for
// this process even if writing it failed.
Task<void> SessionStore::clear() {
    co_await guardedRemove(sessionTokenKey);
    co_await guardedRemove(emailKey);
    co_await guardedRemove(userIdKey);
    const std::string rotated = uuidV4();
    co_await guardedWrite(analyticsIdKey, rotated);
    auto shared = std::make_shared<Shared>();
    shared->set(rotated);
    _analyticsId = shared;
}

Task<void> SessionStore::settled() {
    // An operation that does nothing takes the last place in the chain, so it ends only after
    // those queued before it, other stores' included.
    auto nothing = []() -> Task<bool> { co_return true; };
    co_await guard<bool>(nothing);
}

}  // namespace vd
