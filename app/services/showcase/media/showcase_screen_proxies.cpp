/*
 * Opens each requested source once to learn its size and, if it is too large, has the decoder
 * write a smaller copy that later runs find again by name. prepare keeps one request per path and
 * make fills it in; callers wait on the request's gate and then read its answer. Finished copies
 * are also entered in a map that proxyFor can read without waiting.
 */
#include "services/showcase/media/showcase_screen_proxies.h"

#include "framework/logging/log.h"
#include "framework/async/one_shot_gate.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <system_error>

namespace vd {

// Shared by the callers that ask for one path. The answer is final once the gate opens, so it must
// be set before that.
struct ShowcaseScreenProxies::Request {
    OneShotGate done{};
    std::optional<std::string> proxy{};
};

ShowcaseScreenProxies::ShowcaseScreenProxies(NativeVideoDecoder decoder,
                                             std::function<Task<std::filesystem::path>()> dataDirectory)
    : _decoder(decoder), _dataDirectory(std::move(dataDirectory)) {}

std::string ShowcaseScreenProxies::proxyFileName(const std::string& path, int64_t size, int64_t mtimeMs) {
    std::string text = path;
    // For path "/v/a.mp4", size 1000 and time 5 the hashed text is "/v/a.mp4|1000|5". Changing the
    // format gives new names, so copies already on disk would no longer be found.
    text.append("|").append(std::to_string(size)).append("|").append(std::to_string(mtimeMs));
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha1).toHex();
    return digest.toStdString() + ".mp4";
}

Task<std::optional<std::string>> ShowcaseScreenProxies::prepare(std::string path) {
    // Entries stay after the work is done. A later call finds the gate open and gets the same
    // answer at once, and that includes none after a failure: a path is not tried again by this
    // object.
    auto found = _requests.find(path);
    std::shared_ptr<Request> request;
    if (found != _requests.end()) {
        request = found->second;
    } else {
        request = std::make_shared<Request>();
        // Entered before the work starts, so a second call made while it is under way joins it
        // instead of starting another transcode.
        _requests.emplace(path, request);
        (void)make(path, request);
    }
    co_await request->done;
    co_return request->proxy;
}

std::optional<std::string> ShowcaseScreenProxies::proxyFor(const std::string& path) const {
    const auto found = _ready.find(path);
    if (found == _ready.end()) return std::nullopt;
    return found->second;
}

Task<void> ShowcaseScreenProxies::make(std::string path, std::shared_ptr<Request> request) {
    try {
        const QFileInfo source(QString::fromStdString(path));
        if (source.exists() && source.isFile()) {
            // Opened only to read the source size and closed again before any transcode starts.
            Task<std::shared_ptr<VideoClipReader>> opening = _decoder.open(path, 0, 0);
            std::shared_ptr<VideoClipReader> reader = co_await opening;
            const VideoClipInfo info = reader->info();
            Task<void> closing = reader->close();
            co_await closing;
            // The limit itself still counts as live: 4096 by 2160 gets no copy, 7680 by 4320 does.
            if (std::max(info.sourceWidth, info.sourceHeight) > kLiveLimit) {
                const int64_t mtimeMs = source.lastModified().toMSecsSinceEpoch();
                Task<std::filesystem::path> resolving = _dataDirectory();
                const std::filesystem::path folder = (co_await resolving) / "showcase" / "screen_proxies";
                const std::filesystem::path proxy = folder / proxyFileName(path, source.size(), mtimeMs);
                // The name covers path, size and modification time, so a file already there
                // belongs to this state of the source and is used without transcoding.
                bool have = std::filesystem::is_regular_file(proxy);
                if (!have) {
                    std::filesystem::create_directories(folder);
                    sweepPartials(folder);
                    // The host writes beside the proxy first, so an interrupted copy is never
                    // taken for a finished one.
                    const std::filesystem::path partial =
                        folder / (proxy.stem().string() + "." +
                                  QUuid::createUuid().toString(QUuid::Id128).left(8).toStdString() + ".partial.mp4");
                    Task<bool> transcoding = transcodeNative(path, partial.string(), kProxyEdge);
                    const bool written = co_await transcoding;
                    std::error_code ignored;
                    if (written) {
                        // Both names are in the same folder, so this is a plain rename and the
                        // final name appears only once the copy is complete. If it throws, the
                        // handler below answers none.
                        std::filesystem::rename(partial, proxy);
                        have = true;
                    } else {
                        // The error code overload keeps a failed removal from throwing; a leftover
                        // has the partial suffix and is picked up by a later sweep.
                        std::filesystem::remove(partial, ignored);
                    }
                }
                if (have) {
                    _ready[path] = proxy.string();
                    request->proxy = proxy.string();
                }
            }
        }
    } catch (const std::exception& error) {
        logDebug("[showcase]", "preview copy of " + path + ": " + error.what());
        // An exception counts as no proxy, so waiting callers get none rather than the error.
        request->proxy.reset();
    }
    // Reached from every branch above, including the ones that need no copy; callers in prepare
    // would otherwise wait forever.
    request->done.open();
}

void ShowcaseScreenProxies::sweepPartials(const std::filesystem::path& folder) {
    // Copies left unfinished by an earlier run; this run's own have not started yet.
    if (_swept) return;
    // One sweep per object. A second could delete a partial copy that another path's request is
    // still having written.
    _swept = true;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = item.path().filename().string();
        // The suffix is 12 characters long, so a file needs at least one character before it to
        // match. Finished proxies end in ".mp4" alone and are kept.
        if (name.size() > 12 && name.ends_with(".partial.mp4")) std::filesystem::remove(item.path(), error);
    }
}

Task<bool> ShowcaseScreenProxies::transcodeNative(std::string path, std::string out, int64_t maxEdge) {
    // Counted before the call, so attempts that fail are included.
    ++_transcodes;
    try {
        Task<std::pair<int, int>> transcoding = _decoder.transcodeProxy(path, out, maxEdge);
        (void)co_await transcoding;
    } catch (const VideoChannelError& error) {
        logDebug("[showcase]", "proxy for " + path + " failed: " + error.what());
        co_return false;
    } catch (const std::runtime_error&) {
        co_return false;  // no channel
    }
    // The returned pair is not used; success means that a regular file exists at the output path.
    co_return std::filesystem::is_regular_file(out);
}

}  // namespace vd
