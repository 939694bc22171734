// Downloaded files whose size and SHA-256 are known in advance, kept in a named folder of the
// application data directory. A download streams into "<name>.part" under a size cap, is
// checked against its digest and only then renamed to its name. A file found under its name may
// have been damaged or replaced since: it is hashed again on a worker before it is answered, once
// per identity it takes (device, inode, size, modification time), and one that does not hold its
// digest is fetched again. Requests for the same file share one download.
#pragma once

#include "framework/async/task.h"
#include "framework/io/file_identity.h"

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
    // The identity of the part once it holds the digest; none when it does not.
    Task<std::optional<FileIdentity>> downloadAndVerify(std::filesystem::path part, const std::string& sha256,
                                                        std::int64_t maxBytes, const QUrl& url);
    // Whether the file under its name holds the digest, hashed on a worker unless its identity is
    // the one it had when it last did.
    Task<bool> holdsDigest(std::filesystem::path target, std::int64_t bytes, std::string sha256);
    void rememberVerified(const std::filesystem::path& file, FileIdentity identity, const std::string& sha256);
    std::string label() const;

    struct Verified {
        FileIdentity identity;
        std::string sha256;
    };

    std::string _folder;
    ClientFactory _clientFactory;
    std::chrono::milliseconds _timeout;
    std::shared_ptr<PendingMap> _pending = std::make_shared<PendingMap>();
    // By path; a folder holds a few dozen files, so the map is bounded by forgetting the lot.
    std::map<std::filesystem::path, Verified> _verified;
};

}  // namespace vd
