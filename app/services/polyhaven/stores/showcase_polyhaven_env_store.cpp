#include "services/polyhaven/stores/showcase_polyhaven_env_store.h"

#include "framework/io/atomic_file_write.h"
#include "framework/logging/log.h"
#include "services/hdri/bake_jobs/showcase_bake_jobs.h"
#include "services/polyhaven/model/polyhaven_asset_id.h"
#include "services/polyhaven/stores/showcase_polyhaven_env_id.h"
#include "services/polyhaven/stores/stored_text_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <system_error>

namespace vd {
namespace {

std::string joinedAuthors(const std::vector<std::string>& authors) {
    std::string text;
    for (size_t i = 0; i < authors.size(); ++i) text += (i ? ", " : "") + authors[i];
    return text;
}

}  // namespace

ShowcasePolyHavenEnvStore::ShowcasePolyHavenEnvStore(HdriSource& client, std::filesystem::path appData, Bake bake)
    : _client(client), _folder(std::move(appData) / "showcase" / "ibl_ph"), _bake(std::move(bake)) {
    if (!_bake) _bake = [](QByteArray bytes) { return bakeShowcaseIblOnWorker(std::move(bytes)); };
}

QFuture<ShowcaseEnvResult> ShowcasePolyHavenEnvStore::ensure(const std::string& envId,
                                                             std::optional<PolyHavenAsset> asset) {
    const std::string assetId = showcasePolyHavenAssetIdOf(envId);
    if (!isValidPolyHavenAssetId(assetId))
        return QtFuture::makeReadyFuture(ShowcaseEnvResult{ShowcaseEnvResult::Kind::notFound});
    if (const auto it = _inFlight.find(assetId); it != _inFlight.end()) return it->second;
    auto promise = std::make_shared<QPromise<ShowcaseEnvResult>>();
    QFuture<ShowcaseEnvResult> future = promise->future();
    promise->start();
    _inFlight[assetId] = future;
    static_cast<void>(run(assetId, std::move(asset), promise));
    return future;
}

Task<void> ShowcasePolyHavenEnvStore::run(std::string assetId, std::optional<PolyHavenAsset> asset,
                                          std::shared_ptr<QPromise<ShowcaseEnvResult>> promise) {
    // ensureAsset answers every failure as a result; nothing escapes to the promise.
    ShowcaseEnvResult result = co_await ensureAsset(assetId, std::move(asset));
    _inFlight.erase(assetId);
    promise->addResult(std::move(result));
    promise->finish();
}

Task<ShowcaseEnvResult> ShowcasePolyHavenEnvStore::ensureAsset(std::string assetId,
                                                               std::optional<PolyHavenAsset> asset) {
    const std::filesystem::path ktxFile = _folder / (assetId + ".ktx");
    const std::filesystem::path recordFile = _folder / (assetId + ".json");
    std::error_code error;
    std::optional<ShowcasePolyHavenEnvRecord> old;
    if (std::filesystem::exists(recordFile, error)) old = read(recordFile);
    if (old && old->bake > 1 && std::filesystem::is_regular_file(ktxFile, error))
        co_return ShowcaseEnvResult{ShowcaseEnvResult::Kind::ready, ktxFile, old->entry()};

    try {
        const std::optional<HdriFileRef> ref = co_await _client.hdriFile(assetId, PolyHavenResolution::r1k);
        if (!ref) co_return ShowcaseEnvResult{ShowcaseEnvResult::Kind::notFound};
        QByteArray bytes = co_await _client.download(ref->url);
        const ShowcaseIblBake bake = co_await _bake(std::move(bytes));

        ShowcasePolyHavenEnvRecord record;
        record.assetId = assetId;
        record.name = asset ? asset->name : old ? old->name : showcasePolyHavenNameOf(assetId);
        record.author = asset ? joinedAuthors(asset->attribution().authors) : old ? old->author : std::string();
        record.keyTravel = showcaseKeyTravel(bake.keyDirection);
        record.keyColor = bake.keyColor;
        record.directional = bake.directional;
        record.bake = ShowcasePolyHavenEnvRecord::kCurrentBake;

        std::filesystem::create_directories(_folder);
        // Each file goes through a temporary and a rename: a crash never leaves half a KTX
        // that the reuse test would take for a finished bake.
        writeFileAtomically(ktxFile, std::string_view(reinterpret_cast<const char*>(bake.ktx.data()), bake.ktx.size()));
        // A name from the network with broken UTF-8 must not cost the finished bake.
        writeFileAtomically(recordFile, record.toJson().dump(-1, ' ', false, Json::error_handler_t::replace));
        co_return ShowcaseEnvResult{ShowcaseEnvResult::Kind::ready, ktxFile, record.entry()};
    } catch (const std::exception& failure) {
        logWarning("[showcase]", "poly haven env " + assetId + " failed: " + failure.what());
    }
    co_return ShowcaseEnvResult{ShowcaseEnvResult::Kind::unreachable};
}

std::optional<ShowcasePolyHavenEnvRecord> ShowcasePolyHavenEnvStore::read(const std::filesystem::path& file) {
    try {
        const Json json = Json::parse(readStoredTextFile(file));
        return ShowcasePolyHavenEnvRecord::fromJson(json);
    } catch (const std::exception& failure) {
        logWarning("[showcase]", "poly haven env record " + file.string() + ": " + failure.what());
        return std::nullopt;
    }
}

std::vector<ShowcasePolyHavenEnvRecord> ShowcasePolyHavenEnvStore::list() const {
    std::vector<ShowcasePolyHavenEnvRecord> records;
    std::error_code error;
    if (!std::filesystem::is_directory(_folder, error)) return records;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
    for (const auto& item : std::filesystem::directory_iterator(_folder, error)) {
        if (!item.is_regular_file(error) || item.path().extension() != ".json") continue;
        files.emplace_back(item.last_write_time(error), item.path());
    }
    std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [time, file] : files)
        if (auto record = read(file)) records.push_back(std::move(*record));
    return records;
}

}  // namespace vd
