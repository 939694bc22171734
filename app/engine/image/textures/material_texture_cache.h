// Texture pictures of materials and pattern effects, loaded once per key from the source the
// key names and kept for the process: "user:" and 64 hex digits (the user pattern store),
// "cloud:" and an element id (the online catalog, through a hook set at start-up), "library:"
// and a file path (the user's texture library), anything else a shipped asset. A shipped
// texture that cannot be loaded is replaced by a painted wood, marble or noise. Painting never
// waits: it draws without the texture and asks for it. UI thread.
#pragma once

#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"

#include <QByteArray>
#include <QImage>

#include <chrono>
#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class UserPatternStore;

class MaterialTextureUnavailable : public std::runtime_error {
  public:
    MaterialTextureUnavailable(const std::string& key, const std::string& cause)
        : std::runtime_error("MaterialTextureUnavailable: " + key + " is not available (" + cause + ")") {}
};

class MaterialTextureCache : public ChangeNotifier {
  public:
    using Texture = std::shared_ptr<const QImage>;
    // The element's encoded picture, or none when it cannot be had.
    using CloudLoader = std::function<Task<std::optional<QByteArray>>(std::string elementId)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::seconds kCloudRetry{30};

    static MaterialTextureCache& instance();
    // clock: the steady clock unless given (tests give their own).
    explicit MaterialTextureCache(Clock clock = {});

    // Process-wide: the online catalog's loader, the user pattern store.
    static void setCloudTextureLoader(CloudLoader loader);
    void setUserPatterns(std::shared_ptr<const UserPatternStore> patterns);

    static bool isUserPatternRef(std::string_view key);
    static bool isCloudPath(std::string_view key);
    static bool isLibraryPath(std::string_view key);
    static std::string cloudElementId(std::string_view key);

    Texture get(const std::string& key) const;
    bool contains(const std::string& key) const { return _loaded.contains(key); }
    // Starts a load unless the key is loaded, loading, or a cloud key that failed less than
    // kCloudRetry ago; its failure is swallowed.
    void requestLoad(const std::string& key);
    // Throws MaterialTextureUnavailable for a user pattern, cloud or library key that cannot be
    // read or decoded.
    Task<Texture> ensure(std::string key);
    // Drops the textures of the keys; a load of one under way still answers but is not kept.
    void forget(const std::vector<std::string>& keys);

    struct Load;

  private:
    Task<Texture> loadAndCache(std::string key);

    Clock _clock;
    std::shared_ptr<const UserPatternStore> _patterns;
    std::map<std::string, Texture> _loaded;
    std::map<std::string, std::shared_ptr<Load>> _pending;
    std::map<std::string, std::chrono::steady_clock::time_point> _failedAt;
};

}  // namespace vd
