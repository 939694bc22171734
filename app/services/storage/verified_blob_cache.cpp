/*
 * Answers a request for a file either from disk or by download, as coroutines that resume on the
 * event loop while hashing runs on a worker. ensureFile joins callers through _pending and hands
 * the first one to request, which turns a failure into an empty answer and wakes the others. fetch
 * does the work in order: holdsDigest checks the file in place, downloadAndVerify fills the part
 * file, and a rename publishes it. _verified remembers which file identity last matched which
 * digest, so that an unchanged file is not hashed twice.
 */
#include "services/storage/verified_blob_cache.h"

#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/io/outside_file.h"
#include "framework/logging/log.h"
#include "services/backend/http_exchange.h"
#include "framework/storage/app_data_directory.h"
#include "services/storage/sha256_digest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <fstream>
#include <variant>

namespace vd {

namespace fs = std::filesystem;

namespace {

constexpr qint64 chunkBytes = 64 * 1024;
// Files a cache remembers as verified; past it the memory starts over.
constexpr std::size_t kMaxRememberedFiles = 256;

// Accepts a single path component only, so that joining the name to a folder cannot lead out of
// that folder: "a.bin" passes, while "..", "x/y" and an empty name do not.
bool isUnsafeName(const std::string& name) {
    return name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
           name.find('\\') != std::string::npos || name.find('\0') != std::string::npos;
}

// Resumes once something happened on the reply (headers, body bytes, the end) or the time
// ran out; await_resume tells which. Resumes from the event loop, never inside a signal.
struct ReplyActivity {
    QNetworkReply* reply;
    std::chrono::milliseconds timeout;
    // Shared because the wake callback writes it and await_resume reads it, while await_suspend is
    // const and the callback holds its own copy of the pointer.
    std::shared_ptr<bool> timedOut = std::make_shared<bool>(false);

    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        // The connections and the timer live with context, which goes before the resume so
        // that nothing of this wait is left behind.
        auto* context = new QObject;
        auto* timer = new QTimer(context);
        timer->setSingleShot(true);
        auto fired = std::make_shared<bool>(false);
        auto wake = [handle, context, timer, fired, flag = timedOut](bool byTimer) {
            // Several signals can arrive before the queued resume runs. The first one wins; a
            // second resume of the same handle would be undefined behaviour.
            if (std::exchange(*fired, true)) return;
            *flag = byTimer;
            timer->stop();
            // Queued with a zero timer, so the signal handler returns first. Deleting context
            // inside the handler would destroy the connection being called, and the resumed
            // coroutine may go on to destroy the reply.
            QTimer::singleShot(0, [handle, context] {
                delete context;
                handle.resume();
            });
        };
        QObject::connect(reply, &QNetworkReply::readyRead, context, [wake] { wake(false); });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, context, [wake] { wake(false); });
        QObject::connect(reply, &QNetworkReply::finished, context, [wake] { wake(false); });
        QObject::connect(timer, &QTimer::timeout, context, [wake] { wake(true); });
        timer->start(timeout);
    }
    bool await_resume() const { return !*timedOut; }
};

// Suspends a caller that joined a running download until request wakes it. The two raw pointers
// point into the Pending object, which keep holds alive for as long as the wait lasts.
struct PendingAwaiter {
    std::shared_ptr<void> keep;
    bool* done;
    std::vector<std::coroutine_handle<>>* waiters;
    bool await_ready() const { return *done; }
    void await_suspend(std::coroutine_handle<> handle) const { waiters->push_back(handle); }
    void await_resume() const {}
};

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

struct HashedFile {
    std::string sha256;
    // Of the bytes hashed, from the descriptor they were read through.
    std::optional<FileIdentity> identity;
    // Why it was not hashed, naming the file.
    std::string problem;
};

// A kept file is opened without blocking and read only when it has the size it must have.
HashedFile hashFileOf(const fs::path& path, std::int64_t bytes) {
    HashedFile hashed;
    const OutsideFileOpen opened = openOutsideFile(path, bytes);
    if (const auto* refused = std::get_if<OutsideFileRefusal>(&opened)) {
        hashed.problem = refused->text;
        return hashed;
    }
    const OutsideFile& file = std::get<OutsideFile>(opened);
    // The open was limited to this many bytes, so what is left to catch here is a file that is too
    // short, and it is caught without hashing it.
    if (file.size() != bytes) {
        hashed.problem = path.filename().string() + " holds " + std::to_string(file.size()) + " bytes, not " +
                         std::to_string(bytes);
        return hashed;
    }
    try {
        hashed.sha256 = sha256OfFile(file);
        // Taken from the descriptor rather than the path, so the identity belongs to the bytes
        // just hashed even if another file has meanwhile taken the name.
        hashed.identity = fileIdentityOf(file.fd());
    } catch (const std::exception& error) {
        hashed.problem = error.what();
    }
    return hashed;
}

OffThreadAwaiter<HashedFile> hashedOnWorker(fs::path path, std::int64_t bytes) {
    const Executor workers = workerPoolExecutor();
    // The path moves into the job, because the worker runs it after this function has returned.
    return OffThreadAwaiter<HashedFile>(workers, [path = std::move(path), bytes] { return hashFileOf(path, bytes); });
}

}  // namespace

VerifiedBlobCache::VerifiedBlobCache(std::string folder, ClientFactory clientFactory, std::chrono::milliseconds timeout)
    : _folder(std::move(folder)), _clientFactory(std::move(clientFactory)), _timeout(timeout) {}

VerifiedBlobCache::~VerifiedBlobCache() = default;

std::string VerifiedBlobCache::label() const {
    return "VerifiedBlobCache(" + _folder + ")";
}

Task<fs::path> VerifiedBlobCache::directory(const std::string& subdir) {
    // "." is let through ahead of the name check, which would refuse it, and stands for the
    // cache's own folder.
    if (subdir != "." && isUnsafeName(subdir)) throw std::invalid_argument("not a plain folder name: " + subdir);
    fs::path folder = AppDataDirectory::resolveNow() / _folder;
    if (subdir != ".") folder /= subdir;
    co_return createdDirectory(folder);
}

Task<std::optional<fs::path>> VerifiedBlobCache::ensureFile(std::int64_t bytes, std::string sha256, std::string subdir,
                                                            std::int64_t maxBytes, std::string fileName, QUrl url) {
    if (isUnsafeName(subdir) || isUnsafeName(fileName)) co_return std::nullopt;
    // Neither part can contain a slash, so two different pairs never give the same key. The key
    // holds no digest or URL: those of the first request decide the answer for everyone who joins
    // it.
    const std::string key = subdir + "/" + fileName;
    if (auto found = _pending->find(key); found != _pending->end()) {
        // Someone already asked for this file: wait for that same answer.
        std::shared_ptr<Pending> pending = found->second;
        co_await PendingAwaiter{pending, &pending->done, &pending->waiters};
        co_return pending->result;
    }
    // Registered before the first suspension, so a second request that arrives during the download
    // finds it.
    auto pending = std::make_shared<Pending>();
    (*_pending)[key] = pending;
    co_return co_await request(pending, _pending, key, bytes, std::move(sha256), std::move(subdir), maxBytes,
                               std::move(fileName), std::move(url));
}

Task<std::optional<fs::path>> VerifiedBlobCache::request(std::shared_ptr<Pending> pending,
                                                         std::shared_ptr<PendingMap> map, std::string key,
                                                         std::int64_t bytes, std::string sha256, std::string subdir,
                                                         std::int64_t maxBytes, std::string fileName, QUrl url) {
    std::optional<fs::path> result;
    try {
        result = co_await fetch(bytes, std::move(sha256), std::move(subdir), maxBytes, fileName, std::move(url));
    } catch (const std::exception& error) {
        logDebug(label(), fileName + " failed: " + error.what());
    }
    // Removed before the waiters run, so a waiter that asks again starts a new request instead of
    // joining this finished one. The comparison makes sure that only this request's own entry
    // goes.
    if (auto found = map->find(key); found != map->end() && found->second == pending) map->erase(found);
    pending->result = std::move(result);
    pending->done = true;
    // The list is moved out first, so the loop does not depend on a vector that resumed code could
    // reach. Result and done are already set, since each waiter reads the result as soon as it
    // resumes.
    for (std::coroutine_handle<> waiter : std::exchange(pending->waiters, {})) waiter.resume();
    co_return pending->result;
}

Task<std::optional<fs::path>> VerifiedBlobCache::fetch(std::int64_t bytes, std::string sha256, std::string subdir,
                                                       std::int64_t maxBytes, std::string fileName, QUrl url) {
    const fs::path folder = co_await directory(subdir);
    const fs::path target = folder / fileName;
    // Refused on the announced size alone, before the disk or the network is touched.
    if (bytes > maxBytes) {
        logDebug(label(), "refusing " + fileName + " - " + std::to_string(bytes) + " bytes exceeds the cap");
        co_return std::nullopt;
    }
    if (co_await holdsDigest(target, bytes, sha256)) co_return target;
    fs::path part = target;
    part += ".part";
    // Whatever stands there (a FIFO would hold the writer's open) is the cache's own to replace.
    removeQuietly(part);
    // Two attempts in all: a refused status, a digest mismatch and an exception each use one up,
    // and the part file is removed in between.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<FileIdentity> verified;
        try {
            verified = co_await downloadAndVerify(part, sha256, maxBytes, url);
        } catch (const std::exception& failure) {
            logDebug(label(), "download of " + url.toDisplayString().toStdString() + " failed: " + failure.what());
        }
        if (verified) {
            std::error_code renameError;
            fs::rename(part, target, renameError);
            if (!renameError) {
                // The identity was taken from the part file but still fits, because a rename keeps
                // the inode, size and modification time.
                rememberVerified(target, *verified, sha256);
                co_return target;
            }
            removeQuietly(part);
            // Thrown outside the try above, so a failed rename ends the fetch without a second
            // download; request logs it and answers none.
            throw fs::filesystem_error("cannot rename the download", part, target, renameError);
        }
        removeQuietly(part);
    }
    co_return std::nullopt;
}

Task<bool> VerifiedBlobCache::holdsDigest(fs::path target, std::int64_t bytes, std::string sha256) {
    std::error_code error;
    // symlink_status does not follow links, so a dangling link also counts as present and goes
    // through the check and removal below.
    if (!fs::exists(fs::symlink_status(target, error))) co_return false;
    const auto known = _verified.find(target);
    // All three must agree: a known path, the digest asked for now, and an identity unchanged
    // since the last hash. Otherwise the file is hashed again.
    if (known != _verified.end() && known->second.sha256 == sha256 && fileIdentityOf(target) == known->second.identity)
        co_return true;
    OffThreadAwaiter<HashedFile> hashing = hashedOnWorker(target, bytes);
    const HashedFile hashed = co_await hashing;
    if (hashed.identity && hashed.sha256 == sha256) {
        rememberVerified(target, *hashed.identity, sha256);
        co_return true;
    }
    // Erased by key, because other coroutines may have changed the map during the wait and left
    // the iterator found earlier invalid.
    _verified.erase(target);
    const std::string why = hashed.problem.empty() ? "its digest is " + hashed.sha256 : hashed.problem;
    logWarning(label(), target.filename().string() + " did not hold its digest (" + why + "); fetching it again");
    removeQuietly(target);
    co_return false;
}

void VerifiedBlobCache::rememberVerified(const fs::path& file, FileIdentity identity, const std::string& sha256) {
    // Forgetting everything costs no more than one new hash per file when it is next asked for.
    if (_verified.size() >= kMaxRememberedFiles) _verified.clear();
    _verified[file] = Verified{identity, sha256};
}

Task<std::optional<FileIdentity>> VerifiedBlobCache::downloadAndVerify(fs::path part, const std::string& sha256,
                                                                       std::int64_t maxBytes, const QUrl& url) {
    const std::string shownUrl = url.toDisplayString().toStdString();
    if (!isAllowedEndpoint(url)) throw std::runtime_error("refused endpoint (https is required for remote hosts)");
    std::unique_ptr<QNetworkAccessManager> network =
        _clientFactory ? _clientFactory() : std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(url);
    // A redirect could leave https; the catalog serves direct links.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Declared after network and therefore destroyed before it, so the abort still has a live
    // manager behind it on every way out, exceptions included.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(network->get(request), [](QNetworkReply* r) {
        r->abort();
        r->deleteLater();
    });
    // Bounded buffering: the body is pulled through in chunks, never held whole.
    reply->setReadBufferSize(4 * chunkBytes);

    // Waits for the status line only. Each wake may be for something else, so the condition is
    // tested again, and a reply that ended without a status falls to the check below.
    while (!reply->isFinished() && !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        if (!co_await ReplyActivity{reply.get(), _timeout}) throw std::runtime_error("no response in time");
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) throw std::runtime_error(reply->errorString().toStdString());
    // Redirects are not followed, so a 302 ends here as well.
    if (status.toInt() != 200) {
        logDebug(label(), shownUrl + " → HTTP " + std::to_string(status.toInt()));
        co_return std::nullopt;
    }

    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + part.string());
    std::int64_t total = 0;
    while (true) {
        while (reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(chunkBytes);
            total += chunk.size();
            // Counted before writing, so the part file never grows past the cap; a body of exactly
            // maxBytes is accepted.
            if (total > maxBytes) {
                logDebug(label(), shownUrl + " exceeded the size cap mid-stream - aborting");
                out.close();
                co_return std::nullopt;
            }
            out.write(chunk.constData(), chunk.size());
            if (!out) throw std::runtime_error("cannot write " + part.string());
        }
        if (reply->isFinished()) break;
        // Each wait starts a new timer, so the timeout limits silence and not the whole transfer:
        // with the default of 180000 ms, a slow body may take longer than three minutes as long as
        // data keeps coming.
        if (!co_await ReplyActivity{reply.get(), _timeout}) throw std::runtime_error("the body stalled");
    }
    // A reply also counts as finished when the connection broke, so the error is looked at once
    // the body is drained.
    if (reply->error() != QNetworkReply::NoError) throw std::runtime_error(reply->errorString().toStdString());
    out.close();
    // Closing flushes the last buffered bytes, so a full disk may show up only here.
    if (!out) throw std::runtime_error("cannot write " + part.string());

    // Hashes the file as read back from disk, not the stream, so the digest covers what was really
    // stored; total is the size it must have.
    OffThreadAwaiter<HashedFile> hashing = hashedOnWorker(part, total);
    const HashedFile hashed = co_await hashing;
    if (!hashed.problem.empty()) throw std::runtime_error(hashed.problem);
    if (hashed.sha256 != sha256) {
        logDebug(label(), shownUrl + " sha mismatch (expected " + sha256 + ", got " + hashed.sha256 + ")");
        co_return std::nullopt;
    }
    co_return hashed.identity;
}

}  // namespace vd
