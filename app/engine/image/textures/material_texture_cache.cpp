/*
 * Resolves a texture key to a decoded picture from one of four sources: a user pattern's bytes,
 * the cloud loader, a library file or a shipped asset. get only looks, requestLoad starts a load
 * without handing back its result, and ensure waits for it; both go through loadAndCache, which
 * registers the load as pending so that later callers join it. When it ends, the result is cached,
 * the waiters are resumed and then the listeners are told.
 */
#include "engine/image/textures/material_texture_cache.h"

#include "engine/image/decode/srgb_decode.h"
#include "engine/image/textures/procedural_texture.h"
#include "engine/project_archive/project_side_stores.h"
#include "framework/assets/asset_paths.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"

#include <QDir>
#include <QFileInfo>

#include <regex>
#include <vector>

namespace vd {

// One load in flight, shared by everyone who asks for its key meanwhile.
struct MaterialTextureCache::Load {
    bool done = false;
    // Set by forget while the load runs: its waiters still get the texture, but it is not cached.
    bool forgotten = false;
    Texture texture;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;
};

namespace {

class LoadAwaiter {
  public:
    // Shares ownership, since the load leaves the pending map before its waiters read the result.
    explicit LoadAwaiter(std::shared_ptr<MaterialTextureCache::Load> load) : _load(std::move(load)) {}
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> awaiting);
    MaterialTextureCache::Texture await_resume();

  private:
    std::shared_ptr<MaterialTextureCache::Load> _load;
};

// One loader for the whole process, not one per cache object; it is empty until installed.
MaterialTextureCache::CloudLoader& cloudLoader() {
    static MaterialTextureCache::CloudLoader loader;
    return loader;
}

Executor onWorker() {
    return workerPoolExecutor();
}

// Texture maps are data as much as colour (normal and ARM maps): decoded as they are stored.
DecodeOptions asStored() {
    DecodeOptions options;
    options.convertToSrgb = false;
    return options;
}

// A shipped texture's file, when the key names one inside the assets folder; keys come from
// documents, so a key that climbs out of the folder names nothing.
std::optional<QString> assetFileOf(const std::string& key) {
    const QString relative = QString::fromStdString(key);
    // Turns away absolute paths, backslashes and ".." segments before the disk is touched.
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains(QLatin1Char('\\')) ||
        relative.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return std::nullopt;
    const QString root = QFileInfo(assetsDir()).canonicalFilePath();
    const QString file = QFileInfo(assetPath(relative)).canonicalFilePath();
    // Canonical paths have symbolic links resolved, so a link leading out of the folder fails
    // here; a missing file has an empty path and fails too. The added slash keeps a sibling such
    // as "assets2" from passing as "assets".
    if (root.isEmpty() || !file.startsWith(root + QLatin1Char('/'))) return std::nullopt;
    return file;
}

Task<MaterialTextureCache::Texture> decodeOnWorker(QByteArray bytes) {
    Task<ImagePtr> decoding = decodeImageSrgb(std::move(bytes), asStored());
    co_return co_await decoding;
}

Task<MaterialTextureCache::Texture> decodeFileOnWorker(QString path) {
    OffThreadAwaiter<MaterialTextureCache::Texture> decoding(
        onWorker(), [path] { return std::make_shared<const QImage>(decodeImageFileSrgbSync(path, asStored())); });
    co_return co_await decoding;
}

}  // namespace

bool LoadAwaiter::await_ready() const noexcept {
    return _load->done;
}

void LoadAwaiter::await_suspend(std::coroutine_handle<> awaiting) {
    _load->waiters.push_back(awaiting);
}

// Every waiter gets the same outcome, a rethrown error or the shared texture.
MaterialTextureCache::Texture LoadAwaiter::await_resume() {
    if (_load->error) std::rethrow_exception(_load->error);
    return _load->texture;
}

MaterialTextureCache& MaterialTextureCache::instance() {
    static MaterialTextureCache cache;
    return cache;
}

// A clock can be passed in to control the retry delay; an empty one becomes the steady clock,
// which changes of the system time don't move.
MaterialTextureCache::MaterialTextureCache(Clock clock)
    : _clock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })) {}

void MaterialTextureCache::setCloudTextureLoader(CloudLoader loader) {
    cloudLoader() = std::move(loader);
}

void MaterialTextureCache::setUserPatterns(std::shared_ptr<const UserPatternStore> patterns) {
    _patterns = std::move(patterns);
}

bool MaterialTextureCache::isUserPatternRef(std::string_view key) {
    static const std::regex pattern("^user:[0-9a-f]{64}$");
    return std::regex_match(key.begin(), key.end(), pattern);
}

bool MaterialTextureCache::isCloudPath(std::string_view key) {
    return key.starts_with("cloud:");
}

// The prefix is eight characters long, the count loadAndCache cuts off to get the file path.
bool MaterialTextureCache::isLibraryPath(std::string_view key) {
    return key.starts_with("library:");
}

std::string MaterialTextureCache::cloudElementId(std::string_view key) {
    // Six is the length of "cloud:", so "cloud:ab12" gives "ab12"; the minimum keeps substr from
    // throwing on a shorter key.
    return std::string(key.substr(std::min<size_t>(6, key.size())));
}

MaterialTextureCache::Texture MaterialTextureCache::get(const std::string& key) const {
    const auto found = _loaded.find(key);
    return found == _loaded.end() ? nullptr : found->second;
}

void MaterialTextureCache::requestLoad(const std::string& key) {
    if (_loaded.contains(key) || _pending.contains(key)) return;
    // A key that failed less than kCloudRetry ago is skipped, which keeps repeated requests from
    // fetching each time. ensure has no such check and tries at once.
    if (const auto failed = _failedAt.find(key); failed != _failedAt.end() && _clock() - failed->second < kCloudRetry)
        return;
    // Cache and key are parameters, not captures: the lambda object is gone after this statement,
    // while a coroutine's parameters live in its frame.
    [](MaterialTextureCache* cache, std::string wanted) -> Task<void> {
        try {
            Task<Texture> loading = cache->loadAndCache(std::move(wanted));
            co_await loading;
        } catch (const MaterialTextureUnavailable&) {
        }
    }(this, key);
}

Task<MaterialTextureCache::Texture> MaterialTextureCache::ensure(std::string key) {
    if (Texture texture = get(key)) co_return texture;
    // Joins the running load instead of starting a second one for the key.
    if (const auto pending = _pending.find(key); pending != _pending.end())
        co_return co_await LoadAwaiter(pending->second);
    Task<Texture> loading = loadAndCache(std::move(key));
    co_return co_await loading;
}

void MaterialTextureCache::forget(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        _loaded.erase(key);
        _failedAt.erase(key);
        if (const auto pending = _pending.find(key); pending != _pending.end()) pending->second->forgotten = true;
    }
}

Task<MaterialTextureCache::Texture> MaterialTextureCache::loadAndCache(std::string key) {
    auto load = std::make_shared<Load>();
    // Registered before the first suspension, so a request arriving during the load finds it.
    _pending.insert_or_assign(key, load);
    const bool shipped = !isUserPatternRef(key) && !isCloudPath(key) && !isLibraryPath(key);
    Texture texture;
    std::exception_ptr error;
    try {
        if (isUserPatternRef(key)) {
            const std::optional<std::string> bytes = _patterns ? _patterns->bytesFor(key) : std::nullopt;
            if (!bytes) throw std::runtime_error("user pattern not registered");
            Task<Texture> decoding = decodeOnWorker(QByteArray::fromStdString(*bytes));
            texture = co_await decoding;
        } else if (isCloudPath(key)) {
            if (!cloudLoader()) throw std::runtime_error("cloud texture unavailable");
            Task<std::optional<QByteArray>> fetching = cloudLoader()(cloudElementId(key));
            std::optional<QByteArray> bytes = co_await fetching;
            if (!bytes) throw std::runtime_error("cloud texture unavailable");
            Task<Texture> decoding = decodeOnWorker(std::move(*bytes));
            texture = co_await decoding;
        } else if (isLibraryPath(key)) {
            // Any file the user picked, but only ever read (capped) and decoded as a picture.
            Task<Texture> decoding = decodeFileOnWorker(QString::fromStdString(key.substr(8)));
            texture = co_await decoding;
        } else {
            const std::optional<QString> file = assetFileOf(key);
            if (!file) throw std::runtime_error("no such asset");
            Task<Texture> decoding = decodeFileOnWorker(*file);
            texture = co_await decoding;
        }
    } catch (const std::exception& failure) {
        // A shipped key falls back to a painted texture, which is then cached like a decoded one;
        // the other kinds report the failure.
        if (shipped)
            texture = std::make_shared<const QImage>(paintProceduralTexture(key));
        else
            error = std::make_exception_ptr(MaterialTextureUnavailable(key, failure.what()));
    }
    // Taken off the pending map before anyone is resumed, so a waiter that asks again doesn't join
    // a finished load.
    _pending.erase(key);
    if (texture && !load->forgotten) {
        _loaded.insert_or_assign(key, texture);
        _failedAt.erase(key);
    } else if (isCloudPath(key)) {
        // Only cloud keys get a failure time; a failed user or library key may be requested again
        // at once.
        _failedAt.insert_or_assign(key, _clock());
    }
    // The outcome must be complete before the waiters run, because await_resume reads it from
    // here.
    load->done = true;
    load->texture = texture;
    load->error = error;
    // The list is moved out first, so code run by a resumed waiter can't change it during the
    // loop.
    const std::vector<std::coroutine_handle<>> waiters = std::move(load->waiters);
    for (const std::coroutine_handle<> waiter : waiters) waiter.resume();
    // Listeners hear of textures only, after the waiters; a failure reaches just those who awaited
    // the load.
    if (texture) notifyListeners();
    if (error) std::rethrow_exception(error);
    co_return texture;
}

}  // namespace vd
