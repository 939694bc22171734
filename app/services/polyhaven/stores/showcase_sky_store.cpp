#include "services/polyhaven/stores/showcase_sky_store.h"

#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/io/atomic_file_write.h"
#include "framework/logging/log.h"
#include "services/hdri/bake_jobs/showcase_bake_jobs.h"
#include "services/polyhaven/model/polyhaven_asset_id.h"
#include "services/polyhaven/stores/showcase_kept_cube.h"

#include <exception>

namespace vd {
namespace {

// Reading, hashing and writing skies of megabytes stays off the UI thread.
Executor onWorkers() {
    return workerPoolExecutor();
}

}  // namespace

ShowcaseSkyStore::ShowcaseSkyStore(HdriSource& client, std::filesystem::path appData, Bake bake)
    : _client(client), _folder(std::move(appData) / "showcase" / "sky"), _bake(std::move(bake)) {
    if (!_bake)
        _bake = [](QByteArray bytes, std::optional<SkyNormalisation> normalise) {
            return bakeShowcaseSkyOnWorker(std::move(bytes), normalise);
        };
}

std::string ShowcaseSkyStore::baseNameOf(const std::string& assetId, bool normalised) {
    return assetId + (normalised ? ".n" : ".r") + ".v1";
}

QFuture<std::optional<QByteArray>> ShowcaseSkyStore::ensure(const std::string& assetId, bool normalised) {
    if (!isValidPolyHavenAssetId(assetId)) return QtFuture::makeReadyFuture(std::optional<QByteArray>());
    const std::string baseName = baseNameOf(assetId, normalised);
    if (const auto it = _inFlight.find(baseName); it != _inFlight.end()) return it->second;
    auto promise = std::make_shared<Promise>();
    auto future = promise->future();
    promise->start();
    _inFlight[baseName] = future;
    static_cast<void>(run(assetId, baseName, normalised, promise));
    return future;
}

Task<void> ShowcaseSkyStore::run(std::string assetId, std::string baseName, bool normalised,
                                 std::shared_ptr<Promise> promise) {
    std::optional<QByteArray> sky = co_await ensureSky(assetId, baseName, normalised);
    _inFlight.erase(baseName);
    promise->addResult(std::move(sky));
    promise->finish();
}

Task<std::optional<QByteArray>> ShowcaseSkyStore::ensureSky(std::string assetId, std::string baseName,
                                                             bool normalised) {
    OffThreadAwaiter<ShowcaseKeptCube> finding(onWorkers(), [folder = _folder, baseName] {
        return findShowcaseKeptCube(folder, baseName, kMaxSkyBytes, "kept sky");
    });
    ShowcaseKeptCube kept = co_await finding;
    for (const std::string& removed : kept.removed)
        logWarning("[showcase]", "sky " + removed + "; removed it, to bake it again");
    if (kept.ktx) co_return std::move(kept.ktx);
    co_return co_await bakeSky(std::move(assetId), std::move(baseName), normalised);
}

Task<std::optional<QByteArray>> ShowcaseSkyStore::bakeSky(std::string assetId, std::string baseName,
                                                           bool normalised) {
    try {
        const std::optional<HdriFileRef> ref = co_await _client.hdriFile(assetId, PolyHavenResolution::r2k);
        if (!ref) co_return std::nullopt;
        QByteArray bytes = co_await _client.download(ref->url);
        const std::optional<SkyNormalisation> normalise =
            normalised ? std::optional<SkyNormalisation>(SkyNormalisation{}) : std::nullopt;
        QByteArray ktx = co_await _bake(std::move(bytes), normalise);
        OffThreadAwaiter<void> writing(onWorkers(), [folder = _folder, baseName, ktx] {
            std::filesystem::create_directories(folder);
            writeFileAtomically(folder / showcaseCubeFileName(baseName, ktx),
                                std::string_view(ktx.constData(), static_cast<size_t>(ktx.size())));
        });
        co_await writing;
        co_return ktx;
    } catch (const std::exception& failure) {
        logWarning("[showcase]", "sky " + assetId + ": " + failure.what());
    }
    co_return std::nullopt;
}

}  // namespace vd
