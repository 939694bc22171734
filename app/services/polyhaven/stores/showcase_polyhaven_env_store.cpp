/*
 * Answers an environment id with a light cube on disk and the entry to render it with. A request
 * first looks for a kept record and cube on a worker; without both it asks the client for the
 * file, downloads it, bakes it and writes cube and record. Requests for one asset share a future
 * through _inFlight until the run ends. Failures thrown along the way are logged and become a
 * result, so callers check its kind instead of catching exceptions.
 */
#include "services/polyhaven/stores/showcase_polyhaven_env_store.h"

#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/io/atomic_file_write.h"
#include "framework/logging/log.h"
#include "services/hdri/bake_jobs/showcase_bake_jobs.h"
#include "services/polyhaven/model/polyhaven_asset_id.h"
#include "services/polyhaven/stores/showcase_kept_cube.h"
#include "services/polyhaven/stores/showcase_polyhaven_env_id.h"
#include "services/polyhaven/stores/stored_text_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <system_error>

namespace vd {
namespace {

namespace fs = std::filesystem;

std::string joinedAuthors(const std::vector<std::string>& authors) {
    std::string text;
    for (size_t i = 0; i < authors.size(); ++i) text += (i ? ", " : "") + authors[i];
    return text;
}

// Reading, hashing and writing light cubes of megabytes stays off the UI thread.
Executor envWorkers() {
    return workerPoolExecutor();
}

// A file that cannot be read or parsed is logged and counts as no record, so one damaged file
// neither stops list() nor blocks a new bake.
std::optional<ShowcasePolyHavenEnvRecord> readRecord(const fs::path& file) {
    try {
        const Json json = Json::parse(readStoredTextFile(file));
        return ShowcasePolyHavenEnvRecord::fromJson(json);
    } catch (const std::exception& failure) {
        logWarning("[showcase]", "poly haven env record " + file.string() + ": " + failure.what());
        return std::nullopt;
    }
}

// The id becomes part of a path as it stands, so it must have passed isValidPolyHavenAssetId, as
// ensure() sees to.
fs::path recordFileOf(const fs::path& folder, const std::string& assetId) {
    return folder / (assetId + ".json");
}

// The record can be present without a light: the cube must then be baked again, but the record's
// name and author are still of use.
struct KeptEnvironment {
    std::optional<ShowcasePolyHavenEnvRecord> record;
    ShowcaseKeptCube light;
};

// The record and, when it is of the current bake, its light cube as checked on disk.
KeptEnvironment findKeptEnvironment(const fs::path& folder, const std::string& assetId) {
    KeptEnvironment kept;
    std::error_code error;
    const fs::path recordFile = recordFileOf(folder, assetId);
    if (fs::exists(recordFile, error)) kept.record = readRecord(recordFile);
    // A record of bake 1, or one without a "bake" member, leaves the light empty and so leads to a
    // new bake. Raising kCurrentBake does not by itself outdate older records, because this bound
    // is a number of its own.
    if (kept.record && kept.record->bake > 1)
        kept.light = findShowcaseKeptCube(folder, assetId, ShowcasePolyHavenEnvStore::kMaxLightBytes,
                                          "kept environment light");
    return kept;
}

// Writes the new bake under its digest's name, then its record; earlier copies go once it stands.
fs::path keepEnvironment(const fs::path& folder, const std::string& assetId, const QByteArray& ktx,
                         const std::string& record) {
    fs::create_directories(folder);
    const std::string name = showcaseCubeFileName(assetId, ktx);
    // Each file goes through a temporary and a rename: a crash never leaves half a KTX.
    writeFileAtomically(folder / name, std::string_view(ktx.constData(), static_cast<std::size_t>(ktx.size())));
    removeOtherShowcaseCubes(folder, assetId, name);
    // The record goes last: if a first bake is cut off before this point, no record exists, and
    // the next request bakes again instead of trusting a cube without its light data.
    writeFileAtomically(recordFileOf(folder, assetId), record);
    return folder / name;
}

}  // namespace

ShowcasePolyHavenEnvStore::ShowcasePolyHavenEnvStore(HdriSource& client, std::filesystem::path appData, Bake bake)
    : _client(client), _folder(std::move(appData) / "showcase" / "ibl_ph"), _bake(std::move(bake)) {
    // An empty std::function would throw when called, so the default is put in before any request
    // can run.
    if (!_bake) _bake = [](QByteArray bytes) { return bakeShowcaseIblOnWorker(std::move(bytes)); };
}

QFuture<ShowcaseEnvResult> ShowcasePolyHavenEnvStore::ensure(const std::string& envId,
                                                             std::optional<PolyHavenAsset> asset) {
    const std::string assetId = showcasePolyHavenAssetIdOf(envId);
    if (!isValidPolyHavenAssetId(assetId))
        return QtFuture::makeReadyFuture(ShowcaseEnvResult{ShowcaseEnvResult::Kind::notFound});
    // A caller that joins a running request gets that run's result; the asset it passed is not
    // used. The map has no lock, so this method and the erase in run() must stay on one thread.
    if (const auto it = _inFlight.find(assetId); it != _inFlight.end()) return it->second;
    auto promise = std::make_shared<QPromise<ShowcaseEnvResult>>();
    QFuture<ShowcaseEnvResult> future = promise->future();
    promise->start();
    // Entered before run() starts, so that even a run that ends at once finds its entry to erase.
    // Entered afterwards, a finished future could stay in the map and answer every later call,
    // failures included.
    _inFlight[assetId] = future;
    static_cast<void>(run(assetId, std::move(asset), promise));
    return future;
}

// The parameters are taken by value because the coroutine outlives the call in ensure();
// references to the caller's strings would dangle after the first suspension.
Task<void> ShowcasePolyHavenEnvStore::run(std::string assetId, std::optional<PolyHavenAsset> asset,
                                          std::shared_ptr<QPromise<ShowcaseEnvResult>> promise) {
    // ensureAsset answers every failure as a result; nothing escapes to the promise.
    ShowcaseEnvResult result = co_await ensureAsset(assetId, std::move(asset));
    // Erased before the promise finishes, so a caller that reacts to the result by calling
    // ensure() again starts a new attempt and does not get the old answer.
    _inFlight.erase(assetId);
    promise->addResult(std::move(result));
    promise->finish();
}

Task<ShowcaseEnvResult> ShowcasePolyHavenEnvStore::ensureAsset(std::string assetId,
                                                               std::optional<PolyHavenAsset> asset) {
    try {
        OffThreadAwaiter<KeptEnvironment> finding(
            envWorkers(), [folder = _folder, assetId] { return findKeptEnvironment(folder, assetId); });
        const KeptEnvironment kept = co_await finding;
        for (const std::string& removed : kept.light.removed)
            logWarning("[showcase]", "poly haven env light " + removed + "; removed it, to bake it again");
        const std::optional<ShowcasePolyHavenEnvRecord>& old = kept.record;
        // Both halves are needed: the cube holds the light, the record the key light and label.
        // Returning here is what keeps the client out of it for a kept environment.
        if (old && kept.light.ktx)
            co_return ShowcaseEnvResult{ShowcaseEnvResult::Kind::ready, kept.light.file, old->entry()};

        const std::optional<HdriFileRef> ref = co_await _client.hdriFile(assetId, PolyHavenResolution::r1k);
        // No file for this asset is a lasting answer, notFound; an exception from the lookup,
        // download, bake or write ends as unreachable instead.
        if (!ref) co_return ShowcaseEnvResult{ShowcaseEnvResult::Kind::notFound};
        QByteArray bytes = co_await _client.download(ref->url);
        const ShowcaseIblBake bake = co_await _bake(std::move(bytes));

        ShowcasePolyHavenEnvRecord record;
        record.assetId = assetId;
        // The caller's listing row wins, then the outdated or cubeless record, and only then a
        // name made from the id. Baking again without a row therefore keeps the known name and
        // credits.
        record.name = asset ? asset->name : old ? old->name : showcasePolyHavenNameOf(assetId);
        record.author = asset ? joinedAuthors(asset->attribution().authors) : old ? old->author : std::string();
        // The direction is raised and reversed here, once; entry() uses the stored travel as it
        // is.
        record.keyTravel = showcaseKeyTravel(bake.keyDirection);
        record.keyColor = bake.keyColor;
        record.directional = bake.directional;
        record.bake = ShowcasePolyHavenEnvRecord::kCurrentBake;

        // A name from the network with broken UTF-8 must not cost the finished bake.
        const std::string recordText = record.toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
        // This constructor copies the bytes, so the array owns its data; the capture below then
        // shares that copy with the worker without duplicating megabytes.
        const QByteArray ktx(reinterpret_cast<const char*>(bake.ktx.data()), static_cast<qsizetype>(bake.ktx.size()));
        OffThreadAwaiter<fs::path> writing(envWorkers(), [folder = _folder, assetId, ktx, recordText] {
            return keepEnvironment(folder, assetId, ktx, recordText);
        });
        const fs::path ktxFile = co_await writing;
        co_return ShowcaseEnvResult{ShowcaseEnvResult::Kind::ready, ktxFile, record.entry()};
    } catch (const std::exception& failure) {
        logWarning("[showcase]", "poly haven env " + assetId + " failed: " + failure.what());
    }
    co_return ShowcaseEnvResult{ShowcaseEnvResult::Kind::unreachable};
}

// Reads the files on the calling thread, and gives an empty list when the folder does not exist
// yet. Neither the bake number nor the cube is checked, so a listed environment may still need a
// download in ensure().
std::vector<ShowcasePolyHavenEnvRecord> ShowcasePolyHavenEnvStore::list() const {
    std::vector<ShowcasePolyHavenEnvRecord> records;
    std::error_code error;
    if (!std::filesystem::is_directory(_folder, error)) return records;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
    for (const auto& item : std::filesystem::directory_iterator(_folder, error)) {
        if (!item.is_regular_file(error) || item.path().extension() != ".json") continue;
        // Times are gathered once before sorting, so a file rewritten meanwhile cannot make the
        // comparisons contradict each other.
        files.emplace_back(item.last_write_time(error), item.path());
    }
    std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [time, file] : files)
        if (auto record = readRecord(file)) records.push_back(std::move(*record));
    return records;
}

}  // namespace vd
