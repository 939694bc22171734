#include "services/polyhaven/stores/showcase_sky_store.h"

#include "framework/io/atomic_file_write.h"
#include "framework/logging/log.h"
#include "services/hdri/bake_jobs/showcase_bake_jobs.h"
#include "services/polyhaven/model/polyhaven_asset_id.h"

#include <exception>
#include <system_error>

namespace vd {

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

QFuture<std::optional<std::filesystem::path>> ShowcaseSkyStore::ensure(const std::string& assetId, bool normalised) {
    if (!isValidPolyHavenAssetId(assetId)) return QtFuture::makeReadyFuture(std::optional<std::filesystem::path>());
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
    std::optional<std::filesystem::path> file = co_await ensureSky(assetId, baseName, normalised);
    _inFlight.erase(baseName);
    promise->addResult(std::move(file));
    promise->finish();
}

Task<std::optional<std::filesystem::path>> ShowcaseSkyStore::ensureSky(std::string assetId, std::string baseName,
                                                                       bool normalised) {
    const std::filesystem::path file = _folder / (baseName + ".ktx");
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) co_return file;
    try {
        const std::optional<HdriFileRef> ref = co_await _client.hdriFile(assetId, PolyHavenResolution::r2k);
        if (!ref) co_return std::nullopt;
        QByteArray bytes = co_await _client.download(ref->url);
        const std::optional<SkyNormalisation> normalise =
            normalised ? std::optional<SkyNormalisation>(SkyNormalisation{}) : std::nullopt;
        const QByteArray ktx = co_await _bake(std::move(bytes), normalise);
        std::filesystem::create_directories(_folder);
        writeFileAtomically(file, std::string_view(ktx.constData(), static_cast<size_t>(ktx.size())));
        co_return file;
    } catch (const std::exception& failure) {
        logWarning("[showcase]", "sky " + assetId + ": " + failure.what());
    }
    co_return std::nullopt;
}

}  // namespace vd
