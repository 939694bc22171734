// Downloaded files whose size and SHA-256 are known in advance, kept in a named folder of the
// application data directory. A download streams into "<name>.part" under a size cap, is
// checked against its digest and only then renamed to its name, so a file under its own
// name is always a verified one. Requests for the same file share one download.
#pragma once

#include "framework/async/task.h"

#include <QUrl>

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QNetworkAccessManager;

namespace vd {

class VerifiedBlobCache {
  public:
    using ClientFactory = std::function<std::unique_ptr<QNetworkAccessManager>()>;
    static constexpr std::chrono::milliseconds defaultTimeout{180000};

    explicit VerifiedBlobCache(std::string folder, ClientFactory clientFactory = {},
                               std::chrono::milliseconds timeout = defaultTimeout);
    ~VerifiedBlobCache();
    VerifiedBlobCache(const VerifiedBlobCache&) = delete;
    VerifiedBlobCache& operator=(const VerifiedBlobCache&) = delete;

    // The cache's folder joined with subdir ("." for the cache's own folder), created when missing;
    // throws std::invalid_argument for a subdir that is not one plain name.
    Task<std::filesystem::path> directory(const std::string& subdir);

    // The verified file, or none when it cannot be had; never throws. sha256 is lower-case hex.
    // Only https URLs are fetched (plain http to the loopback address alone).
    Task<std::optional<std::filesystem::path>> ensureFile(std::int64_t bytes, std::string sha256, std::string subdir,
                                                          std::int64_t maxBytes, std::string fileName, QUrl url);

    const std::string& folder() const { return _folder; }

  private:
    struct Pending {
        bool done = false;
        std::optional<std::filesystem::path> result;
        std::vector<std::coroutine_handle<>> waiters;
    };
    using PendingMap = std::map<std::string, std::shared_ptr<Pending>>;

    Task<std::optional<std::filesystem::path>> request(std::shared_ptr<Pending> pending,
                                                       std::shared_ptr<PendingMap> map, std::string key,
                                                       std::int64_t bytes, std::string sha256, std::string subdir,
                                                       std::int64_t maxBytes, std::string fileName, QUrl url);
    Task<std::optional<std::filesystem::path>> fetch(std::int64_t bytes, std::string sha256, std::string subdir,
                                                     std::int64_t maxBytes, std::string fileName, QUrl url);
    Task<bool> downloadAndVerify(std::filesystem::path part, const std::string& sha256, std::int64_t maxBytes,
                                 const QUrl& url);
    std::string label() const;

    std::string _folder;
    ClientFactory _clientFactory;
    std::chrono::milliseconds _timeout;
    std::shared_ptr<PendingMap> _pending = std::make_shared<PendingMap>();
};

}  // namespace vd
