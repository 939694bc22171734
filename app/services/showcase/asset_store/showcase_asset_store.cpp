/*
 * Resolves a catalog id to a checked local file from one of three sources: an asset shipped with
 * the application, a download described by a backend row, or the file the index last remembered.
 * ensure starts run, which fulfils the promise and turns exceptions into an unreachable result,
 * and ensureEntry picks the source. Hashing and copying happen on workers, while index reads,
 * index updates and sweeps pass through _indexQueue in order. File names carry the first 12 digits
 * of the SHA-256, which is what lets a remembered file be checked without the backend.
 */
#include "services/showcase/asset_store/showcase_asset_store.h"

#include "framework/assets/asset_paths.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"
#include "services/showcase/asset_store/showcase_asset_index.h"
#include "services/showcase/asset_store/showcase_kept_copy.h"
#include "services/storage/sha256_digest.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <regex>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace vd {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLogTag = "[showcase]";

// The assets that ship inside the application, by the catalog entry that uses them. Besides the
// two the product always ships, every model and environment made at build time ships too, so
// the scene works without the online element library; a served copy is then never needed.
std::optional<std::string> bundledAssetOf(const ShowcaseCatalogEntry& entry) {
    // The two fixed ids count as shipped only if the entry also has the expected form. A
    // "macbook_pro" entry without a lid rig gets nullopt here and goes on to the backend row like
    // any other entry.
    if (entry.id == "macbook_pro")
        return entry.lidRig ? std::optional<std::string>("appicon_showcase/macbook_pro.glb") : std::nullopt;
    if (entry.id == "prop_split_basalt")
        return entry.kind == ShowcaseAssetKind::prop
                   ? std::optional<std::string>("appicon_showcase/prop_split_basalt.glb")
                   : std::nullopt;
    const bool environment = entry.kind == ShowcaseAssetKind::environment;
    // An environment "studio" is looked for as "appicon_showcase/library/studio_ibl.ktx", any
    // other kind with id "lamp" as "appicon_showcase/library/lamp.glb". Whether it ships is
    // decided by the file being there at run time.
    std::string path = "appicon_showcase/library/" + entry.id + (environment ? "_ibl.ktx" : ".glb");
    if (QFileInfo(vd::assetPath(QString::fromStdString(path))).isFile()) return path;
    return std::nullopt;
}

// Ids come from a served catalog and become file names: only plain ones are used.
bool isPlainId(const std::string& id) {
    // The pattern has no slash or dot, so an id cannot leave its folder, and no hyphen, which the
    // sweep relies on: "lamp-" can only begin names of the id "lamp", never those of "lamp_tall".
    // Allowing hyphens would let one entry's sweep remove another's files.
    static const std::regex plain("^[a-z0-9_]+$");
    return std::regex_match(id, plain);
}

// Id "lamp", format "glb" and a digest starting 0123456789abcdef give "lamp-0123456789ab.glb".
// showcaseNamedDigest takes this form apart again, so the 12 digits and the separators must change
// in both places together.
std::string fileNameOf(const ShowcaseCatalogEntry& entry, const std::string& digest) {
    std::string name = entry.id;
    name.append("-").append(digest.substr(0, 12)).append(".").append(entry.format);
    return name;
}

// The shipped asset's bytes; throws std::runtime_error naming it and why it cannot be read.
std::string readBundledAsset(const std::string& assetPath) {
    QFile file(vd::assetPath(QString::fromStdString(assetPath)));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the shipped asset " + file.fileName().toStdString() + ": " +
                                 file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    return bytes.toStdString();
}

bool hasSize(const fs::path& file, std::int64_t bytes) {
    // With an error code, file_size reports failure as the largest unsigned value, which becomes
    // -1 after the cast. The final test of error keeps an indexed size of -1 from matching a file
    // that could not be measured.
    std::error_code error;
    return fs::is_regular_file(file, error) && static_cast<std::int64_t>(fs::file_size(file, error)) == bytes && !error;
}

// Reading and hashing files of megabytes stays off the UI thread.
template <typename T>
OffThreadAwaiter<T> onWorker(std::function<T()> job) {
    // The job runs on another thread while the coroutine is suspended, so the callers in this
    // store capture what it needs by value.
    const Executor workers = workerPoolExecutor();
    return OffThreadAwaiter<T>(workers, std::move(job));
}

// What copyOutBundledAsset answers: file is the copy in the store's folder or, with notKept giving
// the reason, the shipped file itself. bytes is the shipped size in both cases.
struct BundledCopy {
    fs::path file;
    std::int64_t bytes = 0;
    // A file stood under the name but did not hold the shipped bytes.
    bool remade = false;
    // Why no copy is kept, when the shipped file itself is answered.
    std::string notKept{};
};

// The copy is made aside and moved into place, so the target is whole or absent. Throws
// std::runtime_error saying why it cannot be made.
void writeBundledCopy(const std::string& bytes, const ShowcaseCatalogEntry& entry, const fs::path& folder,
                      const fs::path& target) {
    // The temporary folder lies inside the target folder so that the final rename stays on one
    // file system, where it replaces the target in a single step. The folder and anything left in
    // it are removed when temporary goes out of scope, also after a throw.
    QTemporaryDir temporary(QString::fromStdString((folder / "bundle-XXXXXX").string()));
    if (!temporary.isValid())
        throw std::runtime_error("cannot create a folder in " + folder.string() + ": " +
                                 temporary.errorString().toStdString());
    const fs::path copy = fs::path(temporary.path().toStdString()) / ("asset." + entry.format);
    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot write " + copy.string());
    // write may take fewer bytes than offered, so the loop goes on from where it stopped: of 100
    // bytes with 60 taken, the next call offers the 40 from offset 60. A call interrupted by a
    // signal wrote nothing and is repeated.
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) {
            // close can overwrite errno, so the cause of the failed write is saved first.
            const int error = errno;
            ::close(fd);
            throw std::system_error(error, std::generic_category(), "cannot write " + copy.string());
        }
        at += static_cast<std::size_t>(wrote);
    }
    // Some file systems report a failed write only on close, so the copy is moved into place only
    // after close succeeds.
    if (::close(fd) != 0) throw std::system_error(errno, std::generic_category(), "cannot write " + copy.string());
    std::error_code error;
    fs::rename(copy, target, error);
    if (error) throw std::runtime_error("cannot move the copy to " + target.string() + ": " + error.message());
}

// The shipped asset's copy in the folder, made again unless the one there holds its very bytes.
// Where no copy can be checked or made (no folder, a read-only or full disk), the shipped file
// itself is answered: it holds the bytes just hashed, and nothing else writes it.
BundledCopy copyOutBundledAsset(const std::string& assetPath, const ShowcaseCatalogEntry& entry,
                                const std::optional<fs::path>& folder, const std::string& noFolder) {
    // Size, digest and copy all come from this one read, so they describe the same bytes even if
    // the shipped file were replaced meanwhile.
    const std::string bytes = readBundledAsset(assetPath);
    const auto size = static_cast<std::int64_t>(bytes.size());
    const fs::path shipped = vd::assetPath(QString::fromStdString(assetPath)).toStdString();
    if (!folder) return {shipped, size, false, noFolder};
    const std::string digest = sha256Hex(bytes);
    const fs::path target = *folder / fileNameOf(entry, digest);
    // The whole digest is compared here, not just the 12 digits in the name. A file that fails is
    // already removed when this returns, so the steps below find the name free or write a fresh
    // copy over it.
    const ShowcaseKeptCopy kept = checkShowcaseKeptCopy(target, size, digest);
    if (kept == ShowcaseKeptCopy::sound) return {target, size};
    try {
        writeBundledCopy(bytes, entry, *folder, target);
    } catch (const std::exception& error) {
        return {shipped, size, false, error.what()};
    }
    // A first copy, where nothing stood under the name, is not reported as remade and causes no
    // warning.
    return {target, size, kept == ShowcaseKeptCopy::discarded};
}

// A file that counts against the budget, with size and time noted during the scan so that sorting
// and subtracting need no further disk access.
struct SweepCandidate {
    fs::path file;
    std::int64_t bytes = 0;
    fs::file_time_type modified;
};

// Files of a download still running ("<name>.part") and of an index being replaced are not the
// sweep's to judge.
bool isSweepCandidate(const fs::directory_entry& item) {
    if (!item.is_regular_file()) return false;
    const std::string name = item.path().filename().string();
    return !name.ends_with(".tmp") && !name.ends_with(".part") && name.find(".tmp.") == std::string::npos;
}

// Everything the sweep needs to know about locations, collected beforehand because the folder
// lookups are awaited in the coroutine while the sweep itself is a plain function on the queue.
struct SweepPlaces {
    fs::path entryFolder;
    std::vector<fs::path> kindFolders;
    fs::path index;
};

// Removes the entry's other versions, then the oldest files the index does not name until the
// kept files fit the budget.
void sweepKeptFiles(const SweepPlaces& places, const std::string& entryId, const std::string& keep) {
    // Only the entry's own folder is searched for other versions. keep is the name just fetched,
    // so this step leaves a single finished version of the entry.
    for (const auto& item : fs::directory_iterator(places.entryFolder)) {
        const std::string other = item.path().filename().string();
        if (item.is_regular_file() && other != keep && other.starts_with(entryId + "-") && isSweepCandidate(item))
            fs::remove(item.path());
    }

    std::vector<std::string> protectedNames;
    // Iterating a JSON object yields its values, so member is the part holding name and bytes, not
    // the id. Malformed entries protect nothing.
    for (const Json& member : readShowcaseAssetIndex(places.index))
        if (member.is_object() && member.contains("name") && member["name"].is_string())
            protectedNames.push_back(member["name"].get<std::string>());

    std::vector<SweepCandidate> candidates;
    std::int64_t total = 0;
    for (const fs::path& folder : places.kindFolders) {
        for (const auto& item : fs::directory_iterator(folder)) {
            if (!isSweepCandidate(item)) continue;
            const auto bytes = static_cast<std::int64_t>(item.file_size());
            candidates.push_back({item.path(), bytes, item.last_write_time()});
            // Protected files count toward the total although they are not removed below, so the
            // total can stay above the budget when the index names most of the files.
            total += bytes;
        }
    }
    if (total <= ShowcaseAssetStore::kSweepBudget) return;
    std::sort(candidates.begin(), candidates.end(),
              [](const SweepCandidate& a, const SweepCandidate& b) { return a.modified < b.modified; });
    // Oldest first. With 70,000,000 bytes kept and a budget of 67,108,864, an oldest file named in
    // the index is passed over, the next one of 5,000,000 bytes is removed, and at 65,000,000 the
    // loop stops.
    for (const SweepCandidate& candidate : candidates) {
        if (total <= ShowcaseAssetStore::kSweepBudget) break;
        const std::string candidateName = candidate.file.filename().string();
        if (std::find(protectedNames.begin(), protectedNames.end(), candidateName) != protectedNames.end()) continue;
        fs::remove(candidate.file);
        total -= candidate.bytes;
    }
}

}  // namespace

ShowcaseAssetStore::ShowcaseAssetStore(ShowcaseAssetCatalog catalog, ShowcaseRemoteRows& rows,
                                       VerifiedBlobCache::ClientFactory clientFactory)
    : _catalog(std::move(catalog)),
      _rows(rows),
      _cache(std::make_unique<VerifiedBlobCache>("showcase", std::move(clientFactory))) {}

// Every kind except environments shares "models". sweep lists the same two folder names itself, so
// a further folder added here must be added there too, or its files would escape the budget.
std::string ShowcaseAssetStore::leafOf(ShowcaseAssetKind kind) {
    return kind == ShowcaseAssetKind::environment ? "ibl" : "models";
}

QFuture<ShowcaseAssetResult> ShowcaseAssetStore::ensure(const std::string& id) {
    if (const auto it = _inFlight.find(id); it != _inFlight.end()) return it->second;
    auto promise = std::make_shared<QPromise<ShowcaseAssetResult>>();
    QFuture<ShowcaseAssetResult> future = promise->future();
    // The future is started and stored before run is called, because run may reach its end without
    // waiting on anything, as for an id the catalog lacks. Stored afterwards, the entry would miss
    // run's erase, and later calls would keep getting the old result.
    promise->start();
    _inFlight[id] = future;
    static_cast<void>(run(id, promise));
    return future;
}

Task<void> ShowcaseAssetStore::run(std::string id, std::shared_ptr<QPromise<ShowcaseAssetResult>> promise) {
    // An id that is not plain or not in the catalog keeps this initial value; only an exception
    // from ensureEntry turns the result into unreachable.
    ShowcaseAssetResult result = ShowcaseAssetResult::notFound();
    const ShowcaseCatalogEntry* entry = isPlainId(id) ? _catalog[id] : nullptr;
    if (entry) {
        ShowcaseCatalogEntry copy = *entry;
        try {
            result = co_await ensureEntry(std::move(copy));
        } catch (const std::exception& error) {
            logWarning(kLogTag, "asset " + id + " failed - " + error.what());
            result = ShowcaseAssetResult::unreachable();
        }
    }
    // The id is forgotten before the promise finishes, so code that reacts to the result by
    // calling ensure again starts a new attempt instead of receiving the finished one.
    _inFlight.erase(id);
    promise->addResult(std::move(result));
    promise->finish();
}

Task<ShowcaseAssetResult> ShowcaseAssetStore::ensureEntry(ShowcaseCatalogEntry entry) {
    // A shipped asset is settled before the backend is asked, so it needs neither an element id
    // nor a connection.
    if (auto bundled = bundledAssetOf(entry)) co_return co_await cacheBundledAsset(std::move(entry), *bundled);
    if (!entry.elementId) co_return ShowcaseAssetResult::notFound();

    const std::string elementId = *entry.elementId;
    std::vector<std::string> ids{elementId};
    ShowcaseRemoteRowMap rows;
    // co_await is not allowed inside a catch block, so the handler only records the failure and
    // the index is consulted after it.
    bool reached = true;
    try {
        rows = co_await _rows.fetch(std::move(ids));
    } catch (const std::exception& error) {
        logWarning(kLogTag, "catalog row for " + entry.id + " unreachable - " + error.what());
        reached = false;
    }
    if (!reached) co_return co_await fromIndexOrUnreachable(std::move(entry));
    const auto row = rows.find(elementId);
    // The backend answered but has no usable row: that counts as not found, and a remembered file
    // is not offered in its place.
    if (row == rows.end()) co_return ShowcaseAssetResult::notFound();
    ShowcaseRemoteAsset asset = row->second;
    co_return co_await download(std::move(entry), std::move(asset));
}

Task<ShowcaseAssetResult> ShowcaseAssetStore::download(ShowcaseCatalogEntry entry, ShowcaseRemoteAsset row) {
    const std::string name = fileNameOf(entry, row.sha256);
    const std::string leaf = leafOf(entry.kind);
    const QUrl url(QString::fromStdString(row.url));
    // A file verified when it came may have been damaged or replaced since: one that no longer
    // matches goes, and is fetched again.
    const fs::path folder = co_await _cache->directory(leaf);
    // The size handed to the check never exceeds the cap: a row announcing 10,000,000 bytes is
    // checked at 8,388,608, so a file of the announced size cannot pass as sound.
    OffThreadAwaiter<ShowcaseKeptCopy> checking = onWorker<ShowcaseKeptCopy>(
        [file = folder / name, bytes = std::min(row.bytes, kDownloadCap), digest = row.sha256] {
            return checkShowcaseKeptCopy(file, bytes, digest);
        });
    const ShowcaseKeptCopy kept = co_await checking;
    if (kept == ShowcaseKeptCopy::discarded) logWarning(kLogTag, name + " did not match its digest; fetching it again");
    const std::optional<fs::path> file =
        co_await _cache->ensureFile(row.bytes, row.sha256, leaf, kDownloadCap, name, url);
    // Without a file for this row, the version the index remembers may still serve, even one with
    // a different digest from the row's.
    if (!file) co_return co_await fromIndexOrUnreachable(std::move(entry));
    const fs::path index = co_await indexFile();
    Task<void> remembering = _indexQueue.run(
        [index, id = entry.id, name, bytes = row.bytes] { rememberInShowcaseAssetIndex(index, id, name, bytes); });
    // The update is awaited before the sweep is queued: the sweep takes its protected names from
    // the index, and the new file must be among them.
    co_await std::move(remembering);
    co_await sweep(entry, name);
    co_return ShowcaseAssetResult::readyAt(*file, std::move(entry), row.bytes);
}

Task<ShowcaseAssetResult> ShowcaseAssetStore::cacheBundledAsset(ShowcaseCatalogEntry entry, std::string assetPath) {
    const std::string leaf = leafOf(entry.kind);
    // A folder that cannot be had leaves this empty and puts the reason in noFolder; the work goes
    // on, since the shipped file can be answered without one.
    std::optional<fs::path> folder;
    std::string noFolder;
    try {
        folder = co_await _cache->directory(leaf);
    } catch (const std::exception& error) {
        noFolder = error.what();
    }
    OffThreadAwaiter<BundledCopy> copying =
        onWorker<BundledCopy>([=] { return copyOutBundledAsset(assetPath, entry, folder, noFolder); });
    BundledCopy copy;
    try {
        copy = co_await copying;
    } catch (const std::exception& error) {
        // Nothing is offline: the program's own files are missing or unreadable.
        logWarning(kLogTag, "the shipped " + entry.id + " cannot be used - " + error.what());
        co_return ShowcaseAssetResult::notFound();
    }
    if (copy.remade)
        logWarning(kLogTag, copy.file.filename().string() + " did not hold the shipped " + entry.id + "; made it again");
    if (!copy.notKept.empty())
        logWarning(kLogTag, "no copy of the shipped " + entry.id + " is kept (" + copy.notKept + "); reading it from " +
                                copy.file.string());
    // A shipped asset is neither entered in the index nor followed by a sweep. Its copy may
    // therefore fall to a later budget sweep, and the next request makes it again.
    co_return ShowcaseAssetResult::readyAt(copy.file, std::move(entry), copy.bytes);
}

Task<ShowcaseAssetResult> ShowcaseAssetStore::fromIndexOrUnreachable(ShowcaseCatalogEntry entry) {
    const std::optional<std::pair<fs::path, std::int64_t>> remembered = co_await fromIndex(entry);
    if (!remembered) co_return ShowcaseAssetResult::unreachable();
    co_return ShowcaseAssetResult::readyAt(remembered->first, std::move(entry), remembered->second);
}

Task<fs::path> ShowcaseAssetStore::indexFile() {
    // One index file serves models and environments alike, so its entries are told apart by
    // catalog id alone.
    const std::string own = ".";
    const fs::path folder = co_await _cache->directory(own);
    co_return folder / "index.json";
}

// Narrows down in steps: the index entry must be well formed, its name a plain file name built
// from this id and format, the file of the recorded size, and its content in keeping with the
// digits in the name. Any failure gives nullopt, which the caller reports as unreachable.
Task<std::optional<std::pair<fs::path, std::int64_t>>> ShowcaseAssetStore::fromIndex(ShowcaseCatalogEntry entry) {
    const fs::path indexPath = co_await indexFile();
    Task<Json> reading = _indexQueue.run([indexPath] { return readShowcaseAssetIndex(indexPath); });
    const Json index = co_await std::move(reading);
    const auto member = index.find(entry.id);
    if (member == index.end() || !member->is_object()) co_return std::nullopt;
    const auto name = member->find("name");
    const auto bytes = member->find("bytes");
    if (name == member->end() || !name->is_string() || bytes == member->end() || !bytes->is_number_integer())
        co_return std::nullopt;
    // The index is a file on disk: a name that is not one plain file name is not trusted.
    const fs::path fileName = fs::path(name->get<std::string>());
    // "../x" is refused because its last part "x" differs from the whole. "." and ".." equal their
    // own last part, so they need tests of their own.
    if (fileName.empty() || fileName.filename() != fileName || fileName == "." || fileName == "..")
        co_return std::nullopt;
    const std::optional<std::string> digest = showcaseNamedDigest(fileName.string(), entry.id, entry.format);
    if (!digest) co_return std::nullopt;
    const std::string leaf = leafOf(entry.kind);
    const fs::path folder = co_await _cache->directory(leaf);
    const fs::path file = folder / fileName;
    // A missing file or one of another size ends here and is left alone, whereas the content check
    // below removes what fails it.
    if (!hasSize(file, bytes->get<std::int64_t>())) co_return std::nullopt;
    OffThreadAwaiter<ShowcaseKeptCopy> checking = onWorker<ShowcaseKeptCopy>(
        [file, size = std::min(bytes->get<std::int64_t>(), kDownloadCap), named = *digest] {
            return checkShowcaseKeptCopy(file, size, named);
        });
    const ShowcaseKeptCopy kept = co_await checking;
    if (kept != ShowcaseKeptCopy::sound) {
        logWarning(kLogTag, fileName.string() + " did not match its digest; it is gone until it can be fetched again");
        co_return std::nullopt;
    }
    co_return std::pair(file, bytes->get<std::int64_t>());
}

Task<void> ShowcaseAssetStore::sweep(ShowcaseCatalogEntry entry, std::string name) {
    const std::string leaf = leafOf(entry.kind);
    SweepPlaces places;
    places.entryFolder = co_await _cache->directory(leaf);
    // Both kind folders share one budget, so fetching a model can push out an old environment.
    for (const std::string kindLeaf : {"models", "ibl"})
        places.kindFolders.push_back(co_await _cache->directory(kindLeaf));
    places.index = co_await indexFile();
    Task<void> sweeping = _indexQueue.run(
        [places = std::move(places), id = entry.id, name] { sweepKeptFiles(places, id, name); });
    co_await std::move(sweeping);
}

}  // namespace vd
